// Compressed position reports: a position, course and speed packed into the six characters
// of the destination field and six of the information field (which starts with the control
// character 28). Czova, declared with the other decoders in decode/decoders.h, unpacks one
// into an ordinary timed position report. The fields are also available on their own.
#pragma once
#include <string>
#include <string_view>

namespace zova::decode {

// The contents of a compressed report.
struct Compressed {
  float lat = 0;       // decimal degrees, north positive
  float lon = 0;       // decimal degrees, WEST positive
  int course = 0;      // degrees
  int speed = 0;       // knots
  bool currentFix = false;
};

// Unpacks the destination characters and information characters 2-7 (missing characters
// count as 0). Never fails: any characters give some position.
Compressed UnpackCompressed(std::string_view dest6, std::string_view info);

}  // namespace zova::decode
