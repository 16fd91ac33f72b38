/*
 * Keeps the table of variables and voice phrases, and turns the blocks on the canvas into JSON
 * text and back. The table holds built-in entries first and those from the file after them;
 * adding, deleting or renaming an entry writes the file again. For programs, getCruProgrammingJson
 * starts at the blocks without a parent and recursiveSave walks down from each, while
 * jsonLoadingByData checks each chain and recursiveLoading rebuilds it. Both directions share the
 * member names and the entries of BlockParameters, so a change to one side needs the same change
 * on the other.
 */
#include "programming/model/ProgrammingData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/CheckedJson.h"
#include "core/CommonManager.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredFile.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementMenu.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ElementUnit.h"

namespace {

// The file is an object holding an array of flat objects; anything deeper is not ours.
constexpr int kMaxVariableFileDepth = 16;

// Returns a reference to the pointer, so getInstance and destroyInstance both assign the same
// slot.
ProgrammingData*& instanceSlot() {
    static ProgrammingData* instance = nullptr;
    return instance;
}

// An element of "RootArray" becomes an entry only with all three members of the written types.
bool readEntry(const rapidjson::Value& item, VariableData& out) {
    if (!item.IsObject()) return false;
    auto id = item.FindMember("variableID");
    auto name = item.FindMember("variableName");
    auto type = item.FindMember("variableType");
    // IsInt is false for 1.5, for a quoted "3" and for numbers beyond int range, so GetInt below
    // always has an int to return.
    if (id == item.MemberEnd() || !id->value.IsInt()) return false;
    if (name == item.MemberEnd() || !name->value.IsString()) return false;
    if (type == item.MemberEnd() || !type->value.IsInt()) return false;
    // Written after all the checks, so a rejected item leaves out untouched.
    out.variableID = id->value.GetInt();
    out.variableName.assign(name->value.GetString(), name->value.GetStringLength());
    out.variableType = type->value.GetInt();
    // Values are not part of the file; a loaded variable starts at 0.
    out.value = 0.0f;
    return true;
}

}  // namespace

ProgrammingData* ProgrammingData::getInstance() {
    ProgrammingData*& instance = instanceSlot();
    if (!instance) instance = new ProgrammingData();
    return instance;
}

void ProgrammingData::destroyInstance() {
    ProgrammingData*& instance = instanceSlot();
    delete instance;
    // Clearing the slot lets the next getInstance build a new table and read the file again.
    instance = nullptr;
}

ProgrammingData::ProgrammingData() {
    // The built-ins must go in first: saveVariable skips the first kBuiltInCount entries, so file
    // entries in front of them would be left out of the next save.
    addBuiltIns();
    queryVariable();
}

ProgrammingData::~ProgrammingData() = default;

// Named in the language of the moment; a later language change does not rename them.
void ProgrammingData::addBuiltIns() {
    CommonManager* common = CommonManager::getInstance();
    const std::string variables = common->getStringByName("variables");
    static const char kLetters[] = "ABCDE";
    // The loops push five entries with ids 0..4 and type 0, then four with ids 0..3 and type 1.
    // kBuiltInCount has to match these nine.
    for (int i = 0; i < 5; ++i) variables_.push_back({i, 0.0f, variables + kLetters[i], 0});
    for (int j = 0; j < 4; ++j) {
        char key[32];
        std::snprintf(key, sizeof key, "voiceContent%d", j);
        variables_.push_back({j, 0.0f, common->getStringByName(key), 1});
    }
}

std::string ProgrammingData::variableFilePath() {
    // The name is appended without a separator, so the writable path must end in one.
    return engine::FileUtils::getInstance()->getWritablePath() + kVariableFile;
}

bool ProgrammingData::addVariable(const VariableData& entry) {
    // The entry stays in the table even when the write fails; the result speaks for the file
    // alone.
    variables_.push_back(entry);
    return saveVariable();
}

bool ProgrammingData::deleteVariable(const VariableData& entry) {
    for (auto it = variables_.begin(); it != variables_.end(); ++it) {
        if (it->variableID == entry.variableID) {
            variables_.erase(it);
            // Erasing invalidates the iterator, so the scan has to stop here. An id that is not
            // found still leads to a save.
            break;
        }
    }
    return saveVariable();
}

// Renames the entries with the given id, one after another, until one already carries the new
// name. Type and value of the argument are ignored, and an unknown id changes nothing but still
// saves.
bool ProgrammingData::updataVariable(const VariableData& entry) {
    bool renamed = false;
    for (VariableData& v : variables_) {
        if (v.variableID != entry.variableID) continue;
        // What was renamed before the scan stops here is written too, so the file keeps what the
        // table has.
        if (v.variableName == entry.variableName) return !renamed || saveVariable();
        v.variableName = entry.variableName;
        renamed = true;
    }
    return saveVariable();
}

// The first entry with the id wins, so built-ins come before entries from the file; an unknown id
// reads as 0.
float ProgrammingData::getValueVariable(int id) const {
    for (const VariableData& v : variables_) {
        if (v.variableID == id) return v.value;
    }
    return 0.0f;
}

// Sets each entry with the id, which includes the one getValueVariable finds. Nothing is written
// to the file.
void ProgrammingData::setValueVariable(int id, float value) {
    for (VariableData& v : variables_) {
        if (v.variableID == id) v.value = value;
    }
}

void ProgrammingData::refreshValueVariableData() {
    for (VariableData& v : variables_) v.value = 0.0f;
}

// Appends to the table without clearing it, so a second call would double the entries from the
// file.
void ProgrammingData::queryVariable() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = variableFilePath();
    if (!files->isFileExist(path)) return;
    const std::string text = files->getStringFromFile(path);
    // An empty file counts as one without entries and stays where it is.
    if (text.empty()) return;
    // The next save would write over what the file holds, so a file that does not read goes aside.
    const auto unreadable = [&path] { engine::StoredFile::keepAside(path); };
    rapidjson::Document json;
    if (!CheckedJson::parse(text, kMaxVariableFileDepth, json) || !json.IsObject()) return unreadable();
    auto root = json.FindMember("RootArray");
    if (root == json.MemberEnd() || !root->value.IsArray()) return unreadable();
    for (const rapidjson::Value& item : root->value.GetArray()) {
        VariableData entry;
        // A bad item is skipped alone; the rest of the array still loads.
        if (readEntry(item, entry)) variables_.push_back(std::move(entry));
    }
}

bool ProgrammingData::saveVariable() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("RootArray");
    writer.StartArray();
    // Built-ins are left out because the constructor makes them anew, in the language then set.
    for (size_t i = kBuiltInCount; i < variables_.size(); ++i) {
        const VariableData& v = variables_[i];
        writer.StartObject();
        writer.Key("variableID");
        writer.Int(v.variableID);
        writer.Key("variableName");
        // The length is passed along, so a name with a zero character inside is written whole.
        writer.String(v.variableName.data(), static_cast<rapidjson::SizeType>(v.variableName.size()));
        writer.Key("variableType");
        writer.Int(v.variableType);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return engine::FileUtils::getInstance()->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()),
                                                               variableFilePath());
}

// Resets the logic state. The text is returned after it has been cleared, so the old text does not
// reach the caller.
std::string ProgrammingData::logicReturn() {
    logicFlag_ = false;
    logicValues_.clear();
    logicText_.clear();
    return logicText_;
}

// --- program JSON

namespace {

const char* const kProgramFile = "myProgrammingData.json";

// A missing member passes, since members are optional; one of another type fails and makes
// isBlockObject reject the whole block.
bool isString(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member == object.MemberEnd() || member->value.IsString();
}

bool isArray(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member == object.MemberEnd() || member->value.IsArray();
}

// Gives null both for a missing member and for one that is not an array.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// A missing or non-integer "Index" gives 0, which lies below the first kind and so fails the range
// check in isBlockObject.
int kindOf(const rapidjson::Value& object) {
    auto index = object.FindMember("Index");
    return index != object.MemberEnd() && index->value.IsInt() ? index->value.GetInt() : 0;
}

// A block object the reader builds: a kind 1..21 and every known member of its written type.
bool isBlockObject(const rapidjson::Value& object) {
    if (!object.IsObject()) return false;
    const int kind = kindOf(object);
    if (kind < ELEMENT_FIRST || kind > ELEMENT_LAST) return false;
    for (const BlockParameters::Entry& entry : BlockParameters::ofKind(kind)) {
        if (!isString(object, entry.member)) return false;
    }
    // Just the type of the child members is checked here; their contents are checked when the
    // loader goes down into them.
    for (const char* child : {"BottomArray", "CentrArray", "Centr2Array", "GroupArray"}) {
        if (!isArray(object, child)) return false;
    }
    return true;
}

// A number beyond float range keeps its sign and becomes the largest finite float, so that what
// is read can always be written back.
float positionOf(const rapidjson::Value& number) {
    const double value = number.GetDouble();
    // Converting a double beyond float range is undefined in C++, so the limits are tested before
    // the cast: 1e39 becomes FLT_MAX.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// JSON has no infinity and no NaN: the writer would leave the member without a value and the
// whole text unreadable.
void writePosition(ProgrammingData::ProgramWriter& writer, const char* key, float value) {
    // NaN must go first: its comparisons are all false, so clamp would hand it through unchanged.
    if (std::isnan(value)) value = 0.0f;
    value = std::clamp(value, -FLT_MAX, FLT_MAX);
    writer.Key(key);
    writer.Double(static_cast<double>(value));
}

}  // namespace

// Builds an array with one object per top block: the block tree in "array" and its place in
// "pointX" and "pointY". Blocks further down get no position of their own.
std::string ProgrammingData::getCruProgrammingJson() {
    rapidjson::StringBuffer buffer;
    ProgramWriter writer(buffer);
    writer.StartArray();
    for (const engine::RefPtr<ElementUnit>& entry : ElementOperation::getInstance()->getElementArr()) {
        ElementUnit* block = entry.get();
        // A block with a parent is written inside that parent's tree; without this check it would
        // appear a second time as a chain of its own.
        if (block->getElementParent()) continue;
        writer.StartObject();
        writer.Key("array");
        writer.StartArray();
        recursiveSave(block, writer);
        writer.EndArray();
        writePosition(writer, "pointX", block->getPositionX());
        writePosition(writer, "pointY", block->getPositionY());
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void ProgrammingData::recursiveSave(ElementUnit* block, ProgramWriter& writer) {
    writer.StartObject();
    saveElement(block, writer);
    const std::pair<const char*, ElementUnit*> children[] = {{"BottomArray", block->getChildrenBottom()},
                                                             {"CentrArray", block->getChildrenCentr()},
                                                             {"Centr2Array", block->getChildrenCentr2()}};
    // Each child nests one array and one object deeper than its parent, the block below included.
    // Ten blocks in a column make 22 levels: the outer array, the chain object and two per block.
    // kMaxProgramDepth has to leave room for that.
    for (const auto& child : children) {
        if (!child.second) continue;
        writer.Key(child.first);
        writer.StartArray();
        recursiveSave(child.second, writer);
        writer.EndArray();
    }
    if (block->getIsGroup()) {
        writer.Key("GroupArray");
        writer.StartArray();
        for (const engine::RefPtr<ElementImage>& piece : block->getImages()) {
            if (ElementUnit* head = piece->getChildrenElement()) {
                writer.StartArray();
                recursiveSave(head, writer);
                writer.EndArray();
            } else {
                // An empty object holds the place of a piece without a chain, because the loader
                // pairs entries and pieces by position. Three pieces with a chain in the middle
                // one give {}, [block], {}.
                writer.StartObject();
                writer.EndObject();
            }
        }
        writer.EndArray();
    }
    writer.EndObject();
}

void ProgrammingData::saveElement(ElementUnit* block, ProgramWriter& writer) {
    writer.Key("Index");
    writer.Int(block->getIndex());
    // The entries come from the block's kind, and each value is written as a string, the type
    // isBlockObject asks for on loading.
    for (const BlockParameters::Entry& entry : BlockParameters::ofKind(block->getIndex())) {
        const std::string text = BlockParameters::read(block, entry);
        writer.Key(entry.member);
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
}

const rapidjson::Value* ProgrammingData::blockObjectOf(const rapidjson::Value& array) {
    // The writer puts exactly one block object into each of these arrays; more are not read.
    if (!array.IsArray() || array.Empty()) return nullptr;
    const rapidjson::Value& object = array[0];
    // This checks one block without its descendants; null means the array holds no block that can
    // be built.
    return isBlockObject(object) ? &object : nullptr;
}

// Adds the chains to whatever the node already holds. Text that does not parse to an array builds
// nothing, and a bad chain is skipped while the others load.
void ProgrammingData::jsonLoadingByData(const std::string& text, engine::Node* node, bool editing) {
    if (!node) return;
    rapidjson::Document document;
    if (!CheckedJson::parse(text, kMaxProgramDepth, document) || !document.IsArray()) return;
    for (const rapidjson::Value& chain : document.GetArray()) {
        if (!chain.IsObject()) continue;
        auto array = chain.FindMember("array");
        // Checked before createElement, so that a bad chain leaves no blank block on the node.
        if (array == chain.MemberEnd() || !blockObjectOf(array->value)) continue;
        auto x = chain.FindMember("pointX");
        auto y = chain.FindMember("pointY");
        // A missing coordinate is allowed and leaves the block's own position; one of another type
        // drops the chain.
        if ((x != chain.MemberEnd() && !x->value.IsNumber()) || (y != chain.MemberEnd() && !y->value.IsNumber())) {
            continue;
        }
        ElementUnit* top = createElement(node, editing);
        if (!top) continue;
        recursiveLoading(array->value, top, node, editing);
        if (x != chain.MemberEnd()) top->setPositionX(positionOf(x->value));
        if (y != chain.MemberEnd()) top->setPositionY(positionOf(y->value));
        // Comes last, when the whole tree is linked and the top block has its place.
        top->orderChildren();
    }
}

ElementUnit* ProgrammingData::createElement(engine::Node* node, bool editing) {
    ElementUnit* block = nullptr;
    // Editing blocks are registered with ElementOperation, the list getCruProgrammingJson walks,
    // so they are part of the next save. Menu blocks are not added to it here and take no touch.
    if (editing) {
        block = ElementNormal::create();
        if (block) ElementOperation::getInstance()->addElementUnit(block);
    } else {
        block = ElementMenu::create();
        if (block) block->setIsTouch(false);
    }
    // Each block, nested or not, becomes a direct child of the node; the program structure lives
    // in the separate links between blocks.
    if (block) node->addChild(block);
    return block;
}

void ProgrammingData::recursiveLoading(const rapidjson::Value& array, ElementUnit* block, engine::Node* node,
                                       bool editing) {
    const rapidjson::Value* object = blockObjectOf(array);
    if (!object) return;
    // The kind must be set first: loadingElement chooses its entries by the block's index, and the
    // slots and pieces used below depend on the kind.
    block->initElementByIndex(kindOf(*object));
    loadingElement(block, *object);

    // A child is built only where the writer could have put it: a value block in a value slot,
    // any other block below.
    auto buildChild = [&](const char* member, bool wantValue) -> ElementUnit* {
        const rapidjson::Value* childArray = arrayMember(*object, member);
        const rapidjson::Value* childObject = childArray ? blockObjectOf(*childArray) : nullptr;
        if (!childObject || BlockParameters::isValueKind(kindOf(*childObject)) != wantValue) return nullptr;
        // Created after the checks, so a rejected child leaves nothing behind. Its own subtree is
        // loaded before the caller links it to the parent.
        ElementUnit* child = createElement(node, editing);
        if (child) recursiveLoading(*childArray, child, node, editing);
        return child;
    };
    if (ElementUnit* below = buildChild("BottomArray", false)) block->addChildrenElement(below);
    // For a kind without open slots, slot members in the text are ignored.
    if (block->getIsOpenCentr()) {
        if (ElementUnit* value = buildChild("CentrArray", true)) block->addChildrenElement(value);
        if (ElementUnit* value = buildChild("Centr2Array", true)) block->addChildrenCentr2(value);
    }

    const rapidjson::Value* group = arrayMember(*object, "GroupArray");
    if (!group || !block->getIsGroup()) return;
    const auto& pieces = block->getImages();
    // The explicit type lets min compare two sizes of possibly different types. Five entries
    // against three pieces give 3.
    const rapidjson::SizeType count = std::min<rapidjson::SizeType>(group->Size(), pieces.size());
    for (rapidjson::SizeType j = 0; j < count; ++j) {
        const rapidjson::Value& entry = (*group)[j];
        ElementImage* piece = pieces[j].get();
        // Only mouths take chains; entries past the last piece are ignored.
        const rapidjson::Value* head = blockObjectOf(entry);
        // An empty placeholder object is no array, so its head is null and it is skipped here,
        // while j still moves on and keeps entries and pieces aligned.
        if (!head || !piece->getIsGroupImage() || BlockParameters::isValueKind(kindOf(*head))) continue;
        ElementUnit* child = createElement(node, editing);
        if (!child) continue;
        recursiveLoading(entry, child, node, editing);
        // These four links belong together. recursiveSave goes down through the piece's child, and
        // getCruProgrammingJson uses the element parent to see that the chain is not a top block;
        // without that parent it would be saved twice.
        piece->setChildrenElement(child);
        piece->setCruElement(block);
        child->setAnnexImage(piece);
        child->setElementParent(block);
    }
}

void ProgrammingData::loadingElement(ElementUnit* block, const rapidjson::Value& object) {
    for (const BlockParameters::Entry& entry : BlockParameters::ofKind(block->getIndex())) {
        auto member = object.FindMember(entry.member);
        // A missing member leaves that parameter as the kind's setup made it.
        if (member == object.MemberEnd() || !member->value.IsString()) continue;
        BlockParameters::apply(block, entry,
                               std::string(member->value.GetString(), member->value.GetStringLength()));
    }
}

bool ProgrammingData::logicSave() {
    return engine::FileUtils::getInstance()->writeStringToFile(
        getCruProgrammingJson(), engine::FileUtils::getInstance()->getWritablePath() + kProgramFile);
}

// The name is taken relative to the writable path; when no such file exists, nothing is loaded and
// the caller is not told.
void ProgrammingData::jsonLoading(const std::string& name, engine::Node* node, bool editing) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    if (engine::FileUtils::getInstance()->isFileExist(path)) jsonLoadingByPath(path, node, editing);
}

void ProgrammingData::jsonLoadingByPath(const std::string& path, engine::Node* node, bool editing) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Checked here as well, because this method can be called with a path of its own, without
    // jsonLoading.
    if (!files->isFileExist(path)) return;
    jsonLoadingByData(files->getStringFromFile(path), node, editing);
}

bool ProgrammingData::archiveSave(const ArchiveDataBase& record) {
    // insertArchive gets a local copy, so the caller's const record stays as it is whatever
    // happens to the argument.
    ArchiveDataBase copy(record);
    return ArchiveDataManage::getInstance()->insertArchive(copy);
}
