# make run   - install what is missing, build, and start the station
# make test  - install what is missing, build, and run every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR ?= $(BUILD)/station

.PHONY: all deps build run test clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the program on a station directory of its own under the build folder; a new one
# is filled from data/ and begins with the first-time set-up.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/zova --dir $(RUN_DIR) $(ARGS); \
	else \
	  echo "No display found: running headless (see README for scripts and snapshots)."; \
	  $(BUILD)/zova --dir $(RUN_DIR) --headless $(ARGS); \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
