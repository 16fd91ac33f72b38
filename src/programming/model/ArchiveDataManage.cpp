/*
 * Keeps the saved programs in a list and writes that list to one JSON file. queryArchive() fills
 * the list from the file and has to run before the first change, since every save writes the list
 * over the whole file. Insert and update take the program text from ProgrammingData, not from the
 * caller's record, then hand over to updateServerArchive(). fileBehind_ remembers a failed write:
 * the list keeps the change, and the next successful write carries it to the file.
 */
#include "programming/model/ArchiveDataManage.h"

#include <algorithm>
#include <cstdint>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/CheckedJson.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredFile.h"
#include "programming/model/ProgrammingData.h"

namespace {

// The file is an object holding an array of flat objects; anything deeper is not ours.
constexpr int kMaxFileDepth = 16;

// A member that is absent or not a string reads as "", so one damaged field does not cost the
// whole entry. The length is passed along, so a text with a zero character inside is not cut
// short.
std::string textMember(const rapidjson::Value& entry, const char* name) {
    auto member = entry.FindMember(name);
    if (member == entry.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

void writeText(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key, const std::string& text) {
    writer.Key(key);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace

ArchiveDataManage* ArchiveDataManage::getInstance() {
    static ArchiveDataManage* instance = new ArchiveDataManage();
    return instance;
}

ArchiveDataManage::~ArchiveDataManage() = default;

std::string ArchiveDataManage::archivePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool ArchiveDataManage::hasId(int32_t id) const {
    return std::any_of(archiveList.begin(), archiveList.end(),
                       [id](const ArchiveDataBase& entry) { return entry.ArchiveID == id; });
}

void ArchiveDataManage::queryArchive() {
    // The list is emptied before anything can return, so programs from an earlier read never
    // survive a missing or unreadable file.
    archiveList.clear();
    fileBehind_ = false;
    const std::string path = archivePath();
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return;
    const std::string text = files->getStringFromFile(path);
    // An empty file is the normal state after clearArchive(), not a damaged one, so nothing is
    // kept aside.
    if (text.empty()) return;

    // The next save would write over the programs in the file, so a file that does not read goes aside.
    const auto unreadable = [&path] { engine::StoredFile::keepAside(path); };
    rapidjson::Document document;
    if (!CheckedJson::parse(text, kMaxFileDepth, document) || !document.IsObject()) return unreadable();
    auto root = document.FindMember("RootArray");
    if (root == document.MemberEnd() || !root->value.IsArray()) return unreadable();

    for (const rapidjson::Value& entry : root->value.GetArray()) {
        if (!entry.IsObject()) continue;
        ArchiveDataBase record;
        auto id = entry.FindMember("ArchiveID");
        // An id that is missing, not a number or beyond 32 bits leaves 0, so several such entries
        // can share the id 0.
        if (id != entry.MemberEnd() && id->value.IsInt()) record.ArchiveID = id->value.GetInt();
        record.ArchiveName = textMember(entry, "ArchiveName");
        record.ArchiveJSON = textMember(entry, "ArchiveJSON");
        record.sourceStatement = textMember(entry, "sourceStatement");
        archiveList.push_back(std::move(record));
    }
}

bool ArchiveDataManage::insertArchive(ArchiveDataBase& record) {
    record.ArchiveJSON = ProgrammingData::getInstance()->getCruProgrammingJson();
    // Two first saves within one second would otherwise share an id, and deleting one would
    // delete both.
    while (hasId(record.ArchiveID)) {
        // With 100 and 101 taken, a record with id 100 ends up with 102. Past the largest value
        // the search goes on at the smallest, because adding 1 there would overflow a signed
        // integer.
        record.ArchiveID = record.ArchiveID == INT32_MAX ? INT32_MIN : record.ArchiveID + 1;
    }
    // The entry stays in the list even if the write below fails; calling insertArchive() again
    // with the same record would add a second copy under the next free id.
    archiveList.push_back(record);
    return updateServerArchive();
}

// Only the id and the name of the record count here; its own ArchiveJSON is ignored in favour of
// the canvas program.
bool ArchiveDataManage::updateArchive(const ArchiveDataBase& record) {
    const std::string json = ProgrammingData::getInstance()->getCruProgrammingJson();
    for (ArchiveDataBase& entry : archiveList) {
        if (entry.ArchiveID != record.ArchiveID) continue;
        // An entry that already matches is passed over, and the search goes on to a later one with
        // the same id.
        if (entry.ArchiveName == record.ArchiveName && entry.ArchiveJSON == json) continue;
        entry.ArchiveName = record.ArchiveName;
        entry.ArchiveJSON = json;
        return updateServerArchive();
    }
    // The loop also ends here when the id was found but already up to date, so the id is checked
    // again before a new entry is made.
    if (!hasId(record.ArchiveID)) {
        ArchiveDataBase fresh(record.ArchiveID, record.ArchiveName, json);
        archiveList.push_back(fresh);
        return updateServerArchive();
    }
    // Nothing changed; a file left behind by a failed write is brought up to date.
    return fileBehind_ ? updateServerArchive() : true;
}

bool ArchiveDataManage::delArchive(const std::vector<int32_t>& ids) {
    // Nothing to remove, so the answer only tells whether the last write succeeded.
    if (ids.empty()) return !fileBehind_;
    // remove_if moves the kept entries to the front in their old order and erase cuts off the
    // rest. Ids that match no entry are ignored, though the file is still written.
    archiveList.erase(std::remove_if(archiveList.begin(), archiveList.end(),
                                     [&ids](const ArchiveDataBase& entry) {
                                         return std::find(ids.begin(), ids.end(), entry.ArchiveID) != ids.end();
                                     }),
                      archiveList.end());
    return updateServerArchive();
}

bool ArchiveDataManage::clearArchive() {
    archiveList.clear();
    auto* files = engine::FileUtils::getInstance();
    const std::string path = archivePath();
    engine::StoredFile::removeKeptAside(path);
    // Writes no text at all instead of an empty RootArray; queryArchive() reads both as no
    // programs.
    fileBehind_ = !files->writeStringToFile(std::string(), path);
    return !fileBehind_;
}

// Gives {"RootArray":[{"ArchiveID":5,"ArchiveName":"a","ArchiveJSON":"...","sourceStatement":""}]}
// for a single entry. The member names must stay the same as those in queryArchive(), or saved
// programs come back with empty fields.
bool ArchiveDataManage::updateServerArchive() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("RootArray");
    writer.StartArray();
    for (const ArchiveDataBase& entry : archiveList) {
        writer.StartObject();
        writer.Key("ArchiveID");
        writer.Int(entry.ArchiveID);
        writeText(writer, "ArchiveName", entry.ArchiveName);
        // The program goes in as an escaped string, not as nested JSON, so the file stays three
        // levels deep however deep the program is, well under kMaxFileDepth.
        writeText(writer, "ArchiveJSON", entry.ArchiveJSON);
        writeText(writer, "sourceStatement", entry.sourceStatement);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();

    const std::string text(buffer.GetString(), buffer.GetSize());
    fileBehind_ = !engine::FileUtils::getInstance()->writeStringToFile(text, archivePath());
    return !fileBehind_;
}
