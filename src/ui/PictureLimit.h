#pragma once
// The largest picture the program makes. A large tree at a fine scale and a
// high zoom asks for pictures of tens of thousands of pixels a side, each
// held in memory and repainted at every change, so the program refuses
// pictures above maxPicturePixels pixels or with a side above
// maxPictureSide, and the picture shown stays as it is.

#include "geometry/ScreenMapping.h"

#include <QString>

#include <cstdint>

inline constexpr std::int64_t maxPictureSide = 32767;
inline constexpr std::int64_t maxPicturePixels = 200'000'000;

// True when a picture of this size may be made. Sizes below one pixel (a
// tree of no extent) count as one pixel; a size that is not a number (-1)
// is refused.
bool pictureSizeAllowed(const PictureSize& size);

// The size of a picture of width x height pixels given as doubles (whole
// numbers of any size); a side that is not finite or beyond 64 bits comes
// back as -1, which pictureSizeAllowed refuses.
PictureSize pictureSizeOf(double width, double height);

// The refusal for the user, in the current language, naming the size asked
// for and the limits.
QString pictureTooLargeMessage(const PictureSize& size);
