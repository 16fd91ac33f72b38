/*
 * Answers the Java "share" call by recording its arguments and, once a service address is set,
 * posting them with the picture as JSON over HTTP. The record is appended first and publish then
 * fills in its outcome: a missing picture fails at once, anything else stays pending until the
 * HTTP callback hands its result to settle. shares_ and serials_ are parallel vectors and must
 * grow and be cleared together. The callback holds a serial, not an index or a reference, because
 * the list may have been cleared or moved in memory by the time the answer arrives.
 */
#include "android/standins/ShareSDKUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <iterator>

#include "engine/crypto/Base64.h"
#include "engine/network/HttpClient.h"

namespace android {

namespace {

const char kFilesPrefix[] = "files/";

// What the platform reads the picture from: the path after "files/".
std::string picturePath(const std::string& imagePath) {
    const std::string prefix = kFilesPrefix;
    // A path shorter than the prefix just fails to match: "files/a/b.png" gives "a/b.png", while
    // "a/b.png" is kept whole.
    return imagePath.compare(0, prefix.size(), prefix) == 0 ? imagePath.substr(prefix.size()) : imagePath;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void put(rapidjson::Writer<rapidjson::StringBuffer>& w, const char* key, const std::string& value) {
    w.Key(key);
    // The explicit length writes text with embedded zero bytes whole.
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// The id of a {"error":0,"info":{"id":N}} answer, or 0.
int publishedId(const std::string& body) {
    rapidjson::Document doc;
    doc.Parse(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return 0;
    const auto error = doc.FindMember("error");
    const auto info = doc.FindMember("info");
    // Types are checked before values are read, since RapidJSON's getters assert on a wrong type.
    // A missing error member counts as a failure too.
    if (error == doc.MemberEnd() || !error->value.IsInt() || error->value.GetInt() != 0) return 0;
    if (info == doc.MemberEnd() || !info->value.IsObject()) return 0;
    const auto id = info->value.FindMember("id");
    return id != info->value.MemberEnd() && id->value.IsInt() ? id->value.GetInt() : 0;
}

}  // namespace

ShareSDKUtils::ShareSDKUtils() : JavaStandIn("sdk_utils/ShareSDKUtils") {}

void ShareSDKUtils::restoreDefaults() {
    // nextSerial_ keeps counting: restarting it at 1 would let a late answer settle a new share
    // that got the same number.
    shares_.clear();
    serials_.clear();
    settings_ = Settings();
}

void ShareSDKUtils::install(JavaRegistry& r) {
    add(r, "share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V",
        [this](const Args& a) {
            Share share;
            share.title = a.at(0).asString();
            share.text = a.at(1).asString();
            share.imagePath = a.at(2).asString();
            share.link = a.at(3).asString();
            share.first = a.at(4).asInt();
            share.second = a.at(5).asInt();
            shares_.push_back(std::move(share));
            // Must be pushed before publish runs, which reads the serial at the share's index.
            serials_.push_back(nextSerial_++);
            if (!settings_.serviceAddress.empty()) publish(shares_.size() - 1);
            return JavaValue();
        });
}

void ShareSDKUtils::publish(size_t index) {
    Share& share = shares_[index];
    const std::string path = picturePath(share.imagePath);
    std::ifstream in(path, std::ios::binary);
    std::string picture;
    if (in) picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An unreadable file and an empty one end alike: no request is sent and pictureBytes stays 0.
    if (picture.empty()) {
        share.publish = "failed (no picture at " + path + ")";
        return;
    }
    share.pictureBytes = picture.size();

    rapidjson::StringBuffer body;
    rapidjson::Writer<rapidjson::StringBuffer> w(body);
    w.StartObject();
    put(w, "title", share.title);
    put(w, "text", share.text);
    put(w, "link", share.link);
    w.Key("kind");
    w.Int(share.first);
    w.Key("target");
    w.Int(share.second);
    put(w, "picture_name", baseName(path));
    put(w, "picture", engine::Base64::encode(picture));
    w.EndObject();

    std::string address = settings_.serviceAddress;
    // back() needs a non-empty address, which install checks before it calls publish.
    if (address.back() != '/') address += '/';
    auto request = engine::HttpRequest::create();
    request->setUrl(address + "share/publish");
    request->setRequestType(engine::HttpRequest::Type::Post);
    request->setHeaders({"Content-Type: application/json"});
    request->setRequestData(body.GetString(), body.GetSize());
    const int serial = serials_[index];
    request->setResponseCallback([this, serial](engine::HttpClient*, std::shared_ptr<engine::HttpResponse> response) {
        std::string outcome;
        const long status = response->getResponseCode();
        const int id = status == 200 ? publishedId(response->getResponseDataString()) : 0;
        // The order of the tests picks the reason: a positive id, then what the client itself
        // calls a failure, then a status other than 200, and last a 200 answer without a usable
        // id, quoted up to 80 bytes.
        if (id > 0) {
            outcome = "published as " + std::to_string(id);
        } else if (!response->isSucceed()) {
            outcome = "failed (" + response->getErrorBuffer() + ")";
        } else if (status != 200) {
            outcome = "failed (status " + std::to_string(status) + ")";
        } else {
            outcome = "failed (answer " + response->getResponseDataString().substr(0, 80) + ")";
        }
        settle(serial, outcome);
    });
    // Set before send, so that it can't overwrite an outcome.
    share.publish = "pending";
    engine::HttpClient::getInstance()->send(request);
}

void ShareSDKUtils::settle(int serial, const std::string& outcome) {
    // A serial cleared by restoreDefaults matches nothing, and its outcome is dropped.
    for (size_t i = 0; i < serials_.size(); ++i) {
        if (serials_[i] == serial) {
            shares_[i].publish = outcome;
            return;
        }
    }
}

}  // namespace android
