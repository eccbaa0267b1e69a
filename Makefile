# make run   - install what is missing, build, and start the station
# make test  - install what is missing, build, and run every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Extra CMake options, e.g. CMAKE_ARGS=-DZOVA_WERROR=ON (as CI builds).
CMAKE_ARGS ?=

.PHONY: all deps build run test install clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts a live demo station: tncsim plays the bundled traffic and zova runs on it (in a
# window when there is a display, otherwise headless for a minute, leaving snapshots).
run: build
	@bash scripts/demo.sh $(BUILD) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# make install [PREFIX=/usr/local] [DESTDIR=staging] - the program, its data, the desktop
# entry and icon, and the manual page
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

# make maps  - rebuild the map set in data/ from tools/mapgen/recipe.txt (installs GMT, the
#              GSHHG data and the geonames library first; the station and its tests need
#              none of them). ARGS="--around 40.71N,74.01W" adds maps around a home.
.PHONY: maps
maps: deps
	@bash scripts/install-map-deps.sh
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target mapgen
	@$(BUILD)/mapgen --recipe tools/mapgen/recipe.txt --out data $(ARGS)

# make datafiles - rewrite the reference tables in data/SYSTEM: NWSposns.dat (from Debian's
#                  libgweather-4-common), DXcalls.dat (from hamradio-files, call-area centres
#                  from libgweather-4-common) and CAPGRID.dat (from the chart extents in
#                  tools/datagen/sectional-charts.txt). Installs the two data packages first;
#                  the station and its tests need neither.
.PHONY: datafiles
datafiles: deps
	@bash scripts/install-data-deps.sh
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target datagen
	@$(BUILD)/datagen nwsposns --out data/SYSTEM/NWSposns.dat
	@$(BUILD)/datagen dxcalls --out data/SYSTEM/DXcalls.dat
	@$(BUILD)/datagen capgrid --charts tools/datagen/sectional-charts.txt --out data/SYSTEM/CAPGRID.dat
