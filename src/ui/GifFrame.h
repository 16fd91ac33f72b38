#pragma once

class Bitmap;

// One frame as the decoder hands it over: its composed picture (the decoder's own, shared by every
// frame and overwritten by the next), its delay and its index in the file. Index -1: no frame.
struct GifFrame {
    Bitmap* bitmap = nullptr;
    int delayMs = 0;
    int frameIndex = -1;
};
