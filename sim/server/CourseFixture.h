#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "sim/server/ZipWriter.h"

namespace sim {

// Course catalogues and packages made at run time, for tests, fuzz seeds, benchmarks and the
// host's `server catalogue` and `server package`: what the course screens read, in the shapes the
// server sends them, and packages that go wrong in each of the ways a download can.
class CourseFixture {
public:
    // One generated catalogue entry.
    struct Course {
        int id = 0;
        bool programmable = true;
        std::array<std::string, 5> names;  // languages 0 to 4: "name", "hk_name", "en_name", "ru_name", "sp_name"
        std::string picture;               // the icon's address under the server: "courseIcon/<id>.png"
    };

    // Packages by what they hold:
    //   Good      what the course screens read (goodEntries)
    //   Escape    a good package plus "<id>/../../x"
    //   Absolute  a good package plus "/tmp/<id>-x"
    //   Foreign   a good package plus an entry under the next course's folder
    //   NoFolder  the good files at the top of the zip, no "<id>/" folder
    //   BadCrc    a good package whose last entry's bytes no longer match its checksum
    //   Cut       the first half of a good package
    //   NotZip    a JSON error reply in place of the zip
    //   BrokenModel  a good package whose model files are cut in half
    enum class Kind { Good, Escape, Absolute, Foreign, NoFolder, BadCrc, Cut, NotZip, BrokenModel };
    static const std::vector<Kind>& kinds();
    // "good", "escape", "absolute", "foreign", "no-folder", "bad-crc", "cut", "not-zip", "broken-model".
    static const char* kindName(Kind kind);
    static bool kindOf(const std::string& name, Kind& kind);

    // `count` courses from `firstId` on; every third (the third, sixth ...) has no programming stage.
    static std::vector<Course> courses(int firstId, int count);
    // The catalogue entry as the course-list reply carries it (a JSON object).
    static std::string entryJson(const Course& course);
    // {"error":0,"info":[...]} of the given entries (JSON objects).
    static std::string catalogueReply(const std::vector<std::string>& entries);
    static std::string catalogueReply(const std::vector<Course>& courses);
    // The course's icon, 200 x 200 in a colour of its own.
    static std::string icon(int id);

    // What a good package of course `id` holds: the folder "<id>/", the five info plists
    // ("courseInfo" with "", "_hk", "_en", "_ru", "_sp") with name, desc and programdesc,
    // "course_start.png", "course_01.png" to "course_04.png", "course_a1.png" 800 x 600,
    // "course_a2.png" 1100 x 900, "course_a4.png" 400 x 300, "course_mv.mp4" (placeholder bytes
    // naming the course), the five build files ("modelInfo" with the same suffixes, see modelInfo),
    // "pro_sample.json" when programmable, and `padding` bytes of noise in "padding.bin" when asked
    // for (a package that takes a while to download).
    static std::vector<ZipWriter::Entry> goodEntries(int id, bool programmable = true, size_t padding = 0);
    static std::string package(int id, Kind kind, bool programmable = true, size_t padding = 0);

    // The build file of course `id` in `language` (0 to 4): three parts (the controller "ctrl" with
    // its own texture, a beam, a wheel), one step each, every step showing the parts built so far;
    // the last step has a camera point. Tips end in the language's suffix ("step 2_en"), so what
    // the viewer shows tells which copy it read.
    static std::string modelInfo(int id, int language);

    // The course's names in the five languages, as entries and plists carry them.
    static std::array<std::string, 5> names(int id);
    // An info plist (a dictionary of strings).
    static std::string infoPlist(const std::string& name, const std::string& desc, const std::string& programDesc);
    // A sample program: one chain of `blocks` blocks (motor and wait blocks in turn).
    static std::string sampleProgram(int blocks);
    // Noise that does not compress.
    static std::string noise(size_t size, unsigned seed);
};

}  // namespace sim
