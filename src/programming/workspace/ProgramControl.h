#pragma once

#include <string>

class ProgrammingMainLayer;

// What a host drives the programming screen with, short of touches: put a program file on the
// canvas, run it on the screen's 0.1 s tick, stop it. The run and stop are those of the screen's
// run button once its checks have passed: the run mask, the analytics, a tutorial moved on, and
// the stop's speed code 0 on channel 0 when the robot is connected. Main thread only.
class ProgramControl {
public:
    // The programming screen on the running scene (node name "ProgrammingMainLayer"); one is
    // made and added, out of sight as openers leave it before it slides in, when there is none.
    // Null without a running scene.
    static ProgrammingMainLayer* screen();
    // Replaces the canvas program with the program JSON of the file (an absolute path, a name in
    // the writable folder, or one found through the search paths). False, leaving the canvas as it
    // was, when the file cannot be read or holds no block the reader takes.
    static bool loadFile(const std::string& path);
    // The same with the program JSON itself.
    static bool loadText(const std::string& text);
    // The canvas program as program JSON.
    static std::string programText();
    // Starts the canvas program; the screen's tick steps it from the next frame on.
    static void run();
    // Stops it; nothing when none runs.
    static void stop();
    static bool isRunning();
    // Listed canvas blocks.
    static size_t blockCount();
};
