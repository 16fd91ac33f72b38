/*
 * Builds course catalogues and course packages from nothing but an id and a few options, so the
 * same arguments give the same content each time. For a catalogue, courses() makes the records,
 * entryJson() turns each into JSON and catalogueReply() wraps them. For a package, goodEntries()
 * gathers the texts, pictures, model files and sample program as zip entries, and package() then
 * spoils the entries or the finished zip according to the kind. The functions share only constant
 * tables, indexed by the same language number 0 to 4.
 */
#include "sim/server/CourseFixture.h"

#include <cstdint>
#include <cstdio>

#include "sim/server/PngFiles.h"

namespace sim {

namespace {

// Names of the robots the courses build, in the five languages.
const char* const kRobots[][5] = {
    {"小车", "小車", "Robot Car", "Машинка", "Coche"},
    {"吊车", "吊車", "Crane", "Кран", "Grúa"},
    {"小狗", "小狗", "Puppy", "Щенок", "Perrito"},
    {"坦克", "坦克", "Tank", "Танк", "Tanque"},
    {"叉车", "叉車", "Forklift", "Погрузчик", "Carretilla"},
    {"风车", "風車", "Windmill", "Мельница", "Molino"},
    {"蝎子", "蠍子", "Scorpion", "Скорпион", "Escorpión"},
    {"恐龙", "恐龍", "Dinosaur", "Динозавр", "Dinosaurio"},
    {"投石车", "投石車", "Catapult", "Катапульта", "Catapulta"},
    {"电梯", "電梯", "Elevator", "Лифт", "Ascensor"},
    {"赛车", "賽車", "Racer", "Гонщик", "Bólido"},
    {"机械臂", "機械臂", "Robot Arm", "Манипулятор", "Brazo robot"},
};
// names() wraps ids by this count, so adding or removing a row renames the courses whose ids lie
// past the table's end.
constexpr int kRobotCount = sizeof kRobots / sizeof kRobots[0];

// The info plists' texts by language: description, then programming description ("%s" the name).
const char* const kTexts[][2] = {
    {"一步一步搭建%s。", "给%s编程，让它动起来。"},
    {"一步一步搭建%s。", "給%s編程，讓它動起來。"},
    {"Build the %s step by step.", "Program the %s to make it move."},
    {"Соберите: %s, шаг за шагом.", "Запрограммируйте: %s."},
    {"Construye: %s, paso a paso.", "Programa: %s, para que se mueva."},
};
// Same language order as the columns of kRobots and the rows of kTexts; goodEntries() indexes all
// of them with one number, so they must be reordered together.
const char* const kSuffixes[] = {"", "_hk", "_en", "_ru", "_sp"};

// Replaces the first "%s" only and returns a pattern without one unchanged. The name is inserted
// as plain text, so percent signs in it have no effect.
std::string format(const char* pattern, const std::string& name) {
    std::string out = pattern;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, name);
    return out;
}

// Returns the text with its surrounding quotes. UTF-8 bytes pass through as they are.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Escapes for element content only. Quotes are left alone, so the result does not suit an
// attribute value.
std::string xmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
    return out;
}

// A picture in a colour of its own for each course and file.
std::string picture(int id, int which, int width, int height) {
    // The remainders keep each channel within a byte for ids from 0 up: red 60 to 219, green 80 to
    // 229, blue 90 to 229. Course 1 with `which` 0 gives 107, 80, 119.
    const uint8_t rgba[4] = {static_cast<uint8_t>(60 + (id * 47) % 160), static_cast<uint8_t>(80 + (which * 53) % 150),
                             static_cast<uint8_t>(90 + ((id + which) * 29) % 140), 255};
    return PngFiles::encode(width, height, rgba);
}

// Takes the list by value, so the caller's entries stay as they were; the extra entry goes last.
std::vector<ZipWriter::Entry> withExtra(std::vector<ZipWriter::Entry> entries, std::string name) {
    entries.push_back({std::move(name), "x"});
    return entries;
}

}  // namespace

const std::vector<CourseFixture::Kind>& CourseFixture::kinds() {
    // kindOf() searches this list, so a kind left out of it cannot be found by name.
    static const std::vector<Kind> all = {Kind::Good,     Kind::Escape, Kind::Absolute, Kind::Foreign,
                                          Kind::NoFolder, Kind::BadCrc, Kind::Cut,      Kind::NotZip,
                                          Kind::BrokenModel};
    return all;
}

const char* CourseFixture::kindName(Kind kind) {
    switch (kind) {
        case Kind::Good: return "good";
        case Kind::Escape: return "escape";
        case Kind::Absolute: return "absolute";
        case Kind::Foreign: return "foreign";
        case Kind::NoFolder: return "no-folder";
        case Kind::BadCrc: return "bad-crc";
        case Kind::Cut: return "cut";
        case Kind::NotZip: return "not-zip";
        case Kind::BrokenModel: return "broken-model";
    }
    // Reached only by a value outside the enum.
    return "";
}

// Matches the whole name, case included. `kind` is written only on success, so a caller's default
// survives an unknown name.
bool CourseFixture::kindOf(const std::string& name, Kind& kind) {
    for (Kind k : kinds()) {
        if (name == kindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::array<std::string, 5> CourseFixture::names(int id) {
    // The second remainder brings zero and negative ids into the table: id 0 gives -1, then 11,
    // the last row.
    const int index = ((id - 1) % kRobotCount + kRobotCount) % kRobotCount;
    const int round = (id - 1) / kRobotCount;
    std::array<std::string, 5> out;
    for (int language = 0; language < 5; ++language) {
        out[language] = kRobots[index][language];
        // Later rounds through the table get a number to keep names apart: id 1 is "Robot Car", id
        // 13 "Robot Car 2", id 25 "Robot Car 3".
        if (round > 0) out[language] += " " + std::to_string(round + 1);
    }
    return out;
}

std::vector<CourseFixture::Course> CourseFixture::courses(int firstId, int count) {
    std::vector<Course> list;
    for (int i = 0; i < count; ++i) {
        Course course;
        course.id = firstId + i;
        // Counts by place in the list, not by id: from firstId 5 the first course without
        // programming is 7. package() takes its own flag, so a caller wanting both to agree must
        // pass this one on.
        course.programmable = (i + 1) % 3 != 0;
        course.names = names(course.id);
        course.picture = "courseIcon/" + std::to_string(course.id) + ".png";
        list.push_back(std::move(course));
    }
    return list;
}

// The id and the program flag go out as JSON strings, not numbers. kKeys follows the language
// order of Course::names.
std::string CourseFixture::entryJson(const Course& course) {
    static const char* const kKeys[] = {"name", "hk_name", "en_name", "ru_name", "sp_name"};
    std::string out = "{\"id\":\"" + std::to_string(course.id) + "\",\"is_program\":\"" +
                      (course.programmable ? "1" : "0") + "\",\"version_num\":\"1.0\"";
    for (int language = 0; language < 5; ++language) {
        out += ",\"" + std::string(kKeys[language]) + "\":" + jsonText(course.names[language]);
    }
    return out + ",\"picture\":" + jsonText(course.picture) + "}";
}

// Entries are inserted verbatim, so each must already be valid JSON; this also lets a caller put
// in entries that entryJson() would not make. An empty list still gives a well-formed empty array.
std::string CourseFixture::catalogueReply(const std::vector<std::string>& entries) {
    std::string out = "{\"error\":0,\"info\":[";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? ",\n" : "\n") + entries[i];
    return out + "\n]}";
}

std::string CourseFixture::catalogueReply(const std::vector<Course>& list) {
    std::vector<std::string> entries;
    for (const Course& course : list) entries.push_back(entryJson(course));
    return catalogueReply(entries);
}

// Uses picture number 0; the package's pictures use 1 to 8, which gives each a different green
// within one course.
std::string CourseFixture::icon(int id) { return picture(id, 0, 200, 200); }

std::string CourseFixture::infoPlist(const std::string& name, const std::string& desc, const std::string& programDesc) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>name</key>\n\t<string>" + xmlText(name) + "</string>\n"
           "\t<key>desc</key>\n\t<string>" + xmlText(desc) + "</string>\n"
           "\t<key>programdesc</key>\n\t<string>" + xmlText(programDesc) + "</string>\n"
           "</dict>\n</plist>\n";
}

std::string CourseFixture::sampleProgram(int blocks) {
    // Nested from the last block outwards: each block holds the rest of the chain below it.
    std::string chain;
    // Going backwards lets each pass wrap the finished tail. With 3 blocks, block 2 is made first,
    // block 1 takes it as its BottomArray, and block 0 ends up outermost. Nesting is as deep as
    // `blocks`; zero gives an empty array.
    for (int i = blocks - 1; i >= 0; --i) {
        std::string block = i % 2 == 0 ? "{\"Index\":1,\"FileNode_1\":\"3\",\"TextField_1\":\"50\""
                                        : "{\"Index\":2,\"TextField_1\":\"1\"";
        if (!chain.empty()) block += ",\"BottomArray\":[" + chain + "]";
        chain = block + "}";
    }
    return "[{\"array\":[" + chain + "],\"pointX\":0.0,\"pointY\":0.0}]";
}

std::string CourseFixture::noise(size_t size, unsigned seed) {
    std::string out(size, '\0');
    uint32_t x = seed * 2654435761u + 12345u;
    for (char& c : out) {
        // Unsigned 32-bit arithmetic wraps by definition, so a seed yields the same bytes on every
        // platform.
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(x >> 24);
    }
    return out;
}

std::string CourseFixture::modelInfo(int id, int language) {
    // A language out of range falls back to the first suffix instead of reading past the table.
    const std::string suffix = kSuffixes[language >= 0 && language < 5 ? language : 0];
    const std::string lift = std::to_string(20 + id % 10);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model>\n";
    const char* const items[][4] = {
        {"ctrl", "130101", "(0.2,0.4,0.8,1)", "01"},
        {"beam", "110101", "(1,0.5,0,1)", "02"},
        {"wheel", "120101", "(0.1,0.1,0.1,0.8)", "03"},
    };
    for (const auto& item : items) {
        out += std::string("<item><modelTypeName>") + item[0] + "</modelTypeName><modelFileName>" + item[1] +
               "</modelFileName><color>" + item[2] + "</color><colorID>" + item[3] + "</colorID></item>\n";
    }
    // Each part comes in from `lift` in front of its place (the file's z runs the other way).
    const char* const places[] = {"(0,0,0)", "(0,30,-10)", "(40,0,5)"};
    // Left open after the minus sign; `lift` and ")" complete them below. For course 3 the beam
    // starts at "(0,30,-23)" and ends at "(0,30,-10)". Items, places and starts run in parallel.
    const char* const starts[] = {"(0,0,-", "(0,30,-", "(40,0,-"};
    out += "<stepAll>\n";
    std::string shown;
    for (int i = 0; i < 3; ++i) {
        // Grows with each step: "ctrl", "ctrl,beam", "ctrl,beam,wheel". The show element names
        // only the part being added.
        shown += (i ? "," : "") + std::string(items[i][0]);
        out += std::string("<step><modelTypeName>") + items[i][0] + "</modelTypeName><pos1>" + starts[i] + lift +
               ")</pos1><scale1>(1,1,1)</scale1><rotation1>(0,0,0,1)</rotation1><pos2>" + places[i] +
               "</pos2><scale2>(1,1,1)</scale2><rotation2>(0,0,0,1)</rotation2><display>" + shown +
               "</display><show>" + items[i][0] + "</show>" + (i == 2 ? "<cPos>(20,10,-60)</cPos>" : "") +
               "<tips>step " + std::to_string(i + 1) + suffix + "</tips></step>\n";
    }
    out += "</stepAll>\n</model>\n";
    return out;
}

// The order counts at the end: Kind::BadCrc damages the last entry, which is the padding if asked
// for, else the sample program, else the video.
std::vector<ZipWriter::Entry> CourseFixture::goodEntries(int id, bool programmable, size_t padding) {
    const std::string folder = std::to_string(id) + "/";
    const std::array<std::string, 5> courseNames = names(id);
    std::vector<ZipWriter::Entry> entries = {{folder, ""}};
    for (int language = 0; language < 5; ++language) {
        const std::string& name = courseNames[language];
        entries.push_back({folder + "courseInfo" + kSuffixes[language] + ".plist",
                           infoPlist(name, format(kTexts[language][0], name), format(kTexts[language][1], name))});
    }
    entries.push_back({folder + "course_start.png", picture(id, 1, 640, 480)});
    for (int stage = 1; stage <= 4; ++stage) {
        entries.push_back({folder + "course_0" + std::to_string(stage) + ".png", picture(id, 1 + stage, 420, 320)});
    }
    entries.push_back({folder + "course_a1.png", picture(id, 6, 800, 600)});
    entries.push_back({folder + "course_a2.png", picture(id, 7, 1100, 900)});
    entries.push_back({folder + "course_a4.png", picture(id, 8, 400, 300)});  // the works list's icon
    for (int language = 0; language < 5; ++language) {
        entries.push_back({folder + "modelInfo" + kSuffixes[language] + ".xml", modelInfo(id, language)});
    }
    // Nothing decodes a video: placeholder bytes, told apart by course.
    entries.push_back({folder + "course_mv.mp4", "placeholder video of course " + std::to_string(id) + "\n"});
    if (programmable) entries.push_back({folder + "pro_sample.json", sampleProgram(6)});
    if (padding > 0) entries.push_back({folder + "padding.bin", noise(padding, static_cast<unsigned>(id))});
    return entries;
}

std::string CourseFixture::package(int id, Kind kind, bool programmable, size_t padding) {
    std::vector<ZipWriter::Entry> entries = goodEntries(id, programmable, padding);
    const std::string folder = std::to_string(id) + "/";
    switch (kind) {
        case Kind::Good: return ZipWriter::bytes(entries);
        // For course 7 the name is "7/../../x", which resolves to one level above the folder being
        // unpacked into.
        case Kind::Escape: return ZipWriter::bytes(withExtra(entries, folder + "../../x"));
        case Kind::Absolute: return ZipWriter::bytes(withExtra(entries, "/tmp/course-" + std::to_string(id) + "-x"));
        case Kind::Foreign: return ZipWriter::bytes(withExtra(entries, std::to_string(id + 1) + "/x.txt"));
        case Kind::NoFolder: {
            std::vector<ZipWriter::Entry> top;
            for (const ZipWriter::Entry& entry : entries) {
                // The folder's own entry is skipped, since cutting the prefix would leave it
                // without a name.
                if (entry.name != folder) top.push_back({entry.name.substr(folder.size()), entry.data});
            }
            return ZipWriter::bytes(top);
        }
        case Kind::BadCrc: {
            // Stored, so the entry's bytes stand in the zip as they are.
            std::string zip = ZipWriter::bytes(entries, false);
            const std::string& last = entries.back().data;
            // Searched from the end, so that an earlier entry with the same bytes is not hit
            // instead.
            const size_t at = zip.rfind(last);
            // XOR with a non-zero value is sure to change the byte while sizes and offsets stay
            // right, so only the checksum disagrees. The empty check keeps the index inside the
            // zip.
            if (at != std::string::npos && !last.empty()) zip[at + last.size() / 2] ^= 0x5a;
            return zip;
        }
        case Kind::Cut: {
            const std::string zip = ZipWriter::bytes(entries);
            // A zip keeps its central directory at the end, so the first half lacks it.
            return zip.substr(0, zip.size() / 2);
        }
        case Kind::NotZip: return "{\"error\":5,\"info\":null}";
        case Kind::BrokenModel: {
            for (ZipWriter::Entry& entry : entries) {
                // Cut before zipping, so the archive itself is intact and the XML in all five
                // language files breaks off midway.
                if (entry.name.rfind(folder + "modelInfo", 0) == 0) entry.data.resize(entry.data.size() / 2);
            }
            return ZipWriter::bytes(entries);
        }
    }
    return std::string();
}

}  // namespace sim
