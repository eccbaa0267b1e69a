// KISS frame encoding and the stream decoder.
#include "link/kiss.h"

namespace zova::link {

namespace {

// C0 goes out as DB DC and DB as DB DD, so a bare FEND can only be a frame boundary.
void AppendEscaped(std::string& out, unsigned char b) {
  if (b == kFend) {
    out += static_cast<char>(kFesc);
    out += static_cast<char>(kTfend);
  } else if (b == kFesc) {
    out += static_cast<char>(kFesc);
    out += static_cast<char>(kTfesc);
  } else {
    out += static_cast<char>(b);
  }
}

}  // namespace

std::string KissFrame(int port, KissCommand command, std::string_view payload) {
  std::string out;
  // Only an estimate: each escaped byte adds one more, and the string grows if there are many.
  out.reserve(payload.size() + payload.size() / 8 + 4);
  out += static_cast<char>(kFend);
  // The command byte needs escaping as well: port 12 with Data gives 0xC0, the value of FEND.
  AppendEscaped(out, static_cast<unsigned char>(((port & 0x0F) << 4) | (static_cast<int>(command) & 0x0F)));
  for (char c : payload) AppendEscaped(out, static_cast<unsigned char>(c));
  out += static_cast<char>(kFend);
  return out;
}

std::string KissParameter(int port, KissCommand command, int value) {
  // Clamped because the cast to one byte would wrap, turning 256 into 0.
  if (value < 0) value = 0;
  if (value > 255) value = 255;
  return KissFrame(port, command, std::string(1, static_cast<char>(value)));
}

// Leaves done_, command_ and the bad count alone; callers deal with those.
void KissDecoder::Reset() {
  buffer_.clear();
  started_ = escaped_ = broken_ = false;
}

void KissDecoder::Resync() {
  // A frame already handed out is let go without being counted as bad.
  if (done_) {
    buffer_.clear();
    done_ = false;
  }
  if (started_) ++bad_;
  Reset();
}

size_t KissDecoder::Feed(std::string_view bytes, bool& complete) {
  complete = false;
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // The byte after an FESC must go through Push, even when it looks plain.
    if (!escaped_) {
      // A run of plain bytes: taken at once, or skipped at once in a bad frame.
      size_t j = i;
      // In a broken frame FESC means nothing any more, so the run reaches to the next FEND.
      while (j < n && static_cast<unsigned char>(bytes[j]) != kFend &&
             (broken_ || static_cast<unsigned char>(bytes[j]) != kFesc))
        ++j;
      if (j > i) {
        if (done_) {
          buffer_.clear();
          done_ = false;
        }
        started_ = true;
        if (!broken_) {
          // The limit is 329 bytes, 328 and the command byte, as in Push; a run that would cross
          // it is dropped whole.
          if (buffer_.size() + (j - i) > kMaxKissFrame + 1) {
            broken_ = true;
            buffer_.clear();
          } else {
            buffer_.append(bytes.data() + i, j - i);
          }
        }
        i = j;
        continue;
      }
    }
    if (Push(static_cast<unsigned char>(bytes[i++]))) {
      // Stops here so the caller can read payload() before the bytes left over overwrite it; those
      // go into the next call.
      complete = true;
      break;
    }
  }
  return i;
}

bool KissDecoder::Push(unsigned char b) {
  if (done_) {
    buffer_.clear();
    done_ = false;
  }
  // Tested before the escape state, so a FEND right after an FESC still ends the frame, as a bad
  // one, and the next frame starts in step.
  if (b == kFend) {
    if (!started_) return false;  // a separator, or the end of an empty frame
    // Two bytes are the least: the command and one of payload.
    bool good = !broken_ && !escaped_ && buffer_.size() >= 2;
    if (!good) {
      ++bad_;
      Reset();
      return false;
    }
    command_ = static_cast<unsigned char>(buffer_[0]);
    // buffer_ is kept, since payload() is a view into it; the next Push, or Feed with bytes to
    // take, clears it through done_.
    started_ = escaped_ = broken_ = false;
    done_ = true;
    return true;
  }
  started_ = true;
  if (broken_) return false;
  if (escaped_) {
    escaped_ = false;
    // The restored byte falls through to the append below, past the FEND test, so it counts as
    // data.
    if (b == kTfend) b = kFend;
    else if (b == kTfesc) b = kFesc;
    else {
      broken_ = true;  // an escape of nothing: the frame cannot be trusted
      buffer_.clear();
      return false;
    }
  } else if (b == kFesc) {
    escaped_ = true;
    return false;
  }
  if (buffer_.size() >= kMaxKissFrame + 1) {
    broken_ = true;  // longer than any frame: skipped to its end, so memory stays bounded
    buffer_.clear();
    return false;
  }
  buffer_ += static_cast<char>(b);
  return false;
}

}  // namespace zova::link
