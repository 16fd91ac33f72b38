/*
 * Plays the phone's camera, gallery, update check and store for native calls. A photo request
 * either writes the configured picture to disk through writePicture or skips that; the resulting
 * path, possibly empty, goes to cameraCallback through reportPhoto. The Silent answer ends a photo
 * request with no callback at all. Camera and gallery differ in where the folder comes from: the
 * camera's request carries it, while the gallery's is taken from settings or the writable folder.
 */
#include "android/standins/Keltool.h"

#include <cstdio>
#include <fstream>

#include "android/NativeMethods.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace android {

namespace {

bool isPlainFileName(const std::string& name) {
    // The name gets joined to a folder, so separators and dot names, which could lead elsewhere,
    // are refused; an embedded zero would cut the path short in c_str(). "shot.png" passes,
    // "../shot.png" does not.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

Keltool::Keltool() : JavaStandIn("sdk_utils/Keltool") {}

std::vector<uint8_t> Keltool::defaultPicture() {
    return {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
            0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
            0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03,
            0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}

void Keltool::install(JavaRegistry& r) {
    add(r, "camera", "(Ljava/lang/String;)V", [this](const Args& a) {
        camera(a.at(0).asString());
        return JavaValue();
    });
    add(r, "gallery", "(Ljava/lang/String;)V", [this](const Args& a) {
        gallery(a.at(0).asString());
        return JavaValue();
    });
    add(r, "checkUpdate", "()V", [this](const Args&) {
        checkUpdate();
        return JavaValue();
    });
    add(r, "gotoAppStore", "()V", [this](const Args&) {
        ++storeRequests_;
        return JavaValue();
    });
    add(r, "getAppVersion", "()Ljava/lang/String;", [this](const Args&) { return JavaValue(settings_.appVersion); });
}

void Keltool::restoreDefaults() {
    settings_ = Settings();
    storeRequests_ = 0;
    pictures_.clear();
}

std::string Keltool::writePicture(const std::string& folder, const std::string& name) {
    if (folder.empty() || !isPlainFileName(name)) {
        engine::log("Keltool: cannot place picture \"%s\" in \"%s\"", name.c_str(), folder.c_str());
        return "";
    }
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    // The bytes go to a temporary name first, so a failed write leaves an existing picture at path
    // untouched and a reader of path does not meet a half-written one.
    std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream, which flushes its buffer, before the rename
        // below; some platforms also refuse to rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(settings_.picture.data()),
                  static_cast<std::streamsize>(settings_.picture.size()));
        if (!out.good()) {
            out.close();
            std::remove(temp.c_str());
            engine::log("Keltool: cannot write %s", temp.c_str());
            return "";
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        engine::log("Keltool: cannot rename %s", temp.c_str());
        return "";
    }
    // Reached only after a successful rename, so failed attempts are not listed.
    pictures_.push_back(path);
    return path;
}

void Keltool::camera(const std::string& request) {
    // Native code passes "<folder>,<file name>"; the name is the part after the last comma.
    if (settings_.camera == PhotoAnswer::Silent) return;
    std::string path;
    // The folder may itself contain commas: "/tmp/a,b,shot.png" splits into "/tmp/a,b" and
    // "shot.png". Without a comma nothing is written and an empty path is reported, as for Cancel.
    size_t comma = request.rfind(',');
    if (settings_.camera == PhotoAnswer::Picture && comma != std::string::npos) {
        path = writePicture(request.substr(0, comma), request.substr(comma + 1));
    }
    reportPhoto(path);
}

void Keltool::gallery(const std::string& name) {
    if (settings_.gallery == PhotoAnswer::Silent) return;
    std::string path;
    if (settings_.gallery == PhotoAnswer::Picture) {
        // The phone hands over a copy in the app's own folder, where the share card reads it.
        const std::string folder = settings_.galleryFolder.empty() ? engine::FileUtils::getInstance()->getWritablePath()
                                                                   : settings_.galleryFolder;
        path = writePicture(folder, name);
    }
    reportPhoto(path);
}

void Keltool::checkUpdate() {
    switch (settings_.update) {
        case UpdateAnswer::None: break;
        case UpdateAnswer::StoreUpdate: reportStoreUpdate(); break;
        case UpdateAnswer::Package: {
            // Copied now, so settings changed before the next frame do not alter the dialog.
            std::string title = settings_.updateTitle, notes = settings_.updateNotes, url = settings_.updateUrl;
            deliver([title, notes, url] { Java_com_tolvex_orrin_cpp_UpdateHelper_showDialog(title, notes, url); });
            break;
        }
    }
}

void Keltool::reportPhoto(const std::string& path) {
    deliver([path] { Java_com_tolvex_orrin_sdk_1utils_Keltool_cameraCallback(path); });
}

void Keltool::reportStoreUpdate() {
    deliver([] { Java_com_tolvex_orrin_sdk_1utils_Keltool_updateToast(); });
}

}  // namespace android
