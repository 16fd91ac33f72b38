#pragma once

#include "ui/Bitmap.h"

// What a decoded animation offers its sprite: the picture composed so far and the logical size of
// its screen.
class Movie {
public:
    struct Info {
        int width = 0;
        int height = 0;
    };

    Movie() = default;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;
    virtual ~Movie() = default;

    const Info& info() const { return info_; }
    Bitmap* bitmap() { return &bitmap_; }

protected:
    Info info_;
    Bitmap bitmap_;
};
