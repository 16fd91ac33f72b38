#include "programming/model/ProgrammingData.h"

#include <cstdio>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/CommonManager.h"
#include "engine/platform/FileUtils.h"

namespace {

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
    if (id == item.MemberEnd() || !id->value.IsInt()) return false;
    if (name == item.MemberEnd() || !name->value.IsString()) return false;
    if (type == item.MemberEnd() || !type->value.IsInt()) return false;
    out.variableID = id->value.GetInt();
    out.variableName.assign(name->value.GetString(), name->value.GetStringLength());
    out.variableType = type->value.GetInt();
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
    instance = nullptr;
}

ProgrammingData::ProgrammingData() {
    addBuiltIns();
    queryVariable();
}

ProgrammingData::~ProgrammingData() = default;

// Named in the language of the moment; a later language change does not rename them.
void ProgrammingData::addBuiltIns() {
    CommonManager* common = CommonManager::getInstance();
    const std::string variables = common->getStringByName("variables");
    static const char kLetters[] = "ABCDE";
    for (int i = 0; i < 5; ++i) variables_.push_back({i, 0.0f, variables + kLetters[i], 0});
    for (int j = 0; j < 4; ++j) {
        char key[32];
        std::snprintf(key, sizeof key, "voiceContent%d", j);
        variables_.push_back({j, 0.0f, common->getStringByName(key), 1});
    }
}

std::string ProgrammingData::variableFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kVariableFile;
}

bool ProgrammingData::addVariable(const VariableData& entry) {
    variables_.push_back(entry);
    return saveVariable();
}

bool ProgrammingData::deleteVariable(const VariableData& entry) {
    for (auto it = variables_.begin(); it != variables_.end(); ++it) {
        if (it->variableID == entry.variableID) {
            variables_.erase(it);
            break;
        }
    }
    return saveVariable();
}

bool ProgrammingData::updataVariable(const VariableData& entry) {
    for (VariableData& v : variables_) {
        if (v.variableID != entry.variableID) continue;
        if (v.variableName == entry.variableName) return true;
        v.variableName = entry.variableName;
    }
    return saveVariable();
}

float ProgrammingData::getValueVariable(int id) const {
    for (const VariableData& v : variables_) {
        if (v.variableID == id) return v.value;
    }
    return 0.0f;
}

void ProgrammingData::setValueVariable(int id, float value) {
    for (VariableData& v : variables_) {
        if (v.variableID == id) v.value = value;
    }
}

void ProgrammingData::refreshValueVariableData() {
    for (VariableData& v : variables_) v.value = 0.0f;
}

void ProgrammingData::queryVariable() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = variableFilePath();
    if (!files->isFileExist(path)) return;
    const std::string text = files->getStringFromFile(path);
    rapidjson::Document json;
    // Iterative parsing keeps a deeply nested file off the stack.
    json.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (json.HasParseError() || !json.IsObject()) return;
    auto root = json.FindMember("RootArray");
    if (root == json.MemberEnd() || !root->value.IsArray()) return;
    for (const rapidjson::Value& item : root->value.GetArray()) {
        VariableData entry;
        if (readEntry(item, entry)) variables_.push_back(std::move(entry));
    }
}

bool ProgrammingData::saveVariable() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("RootArray");
    writer.StartArray();
    for (size_t i = kBuiltInCount; i < variables_.size(); ++i) {
        const VariableData& v = variables_[i];
        writer.StartObject();
        writer.Key("variableID");
        writer.Int(v.variableID);
        writer.Key("variableName");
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

std::string ProgrammingData::logicReturn() {
    logicFlag_ = false;
    logicValues_.clear();
    logicText_.clear();
    return logicText_;
}
