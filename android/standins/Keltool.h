#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop Keltool: the camera and the gallery write a settable picture and report its path;
// the update check answers as configured; the store jump is counted.
class Keltool : public JavaStandIn {
public:
    enum class PhotoAnswer { Picture, Cancel, Silent };
    enum class UpdateAnswer { None, StoreUpdate, Package };

    struct Settings {
        PhotoAnswer camera = PhotoAnswer::Picture;
        PhotoAnswer gallery = PhotoAnswer::Picture;
        // The bytes a photo or a pick produces; a 1x1 PNG by default.
        std::vector<uint8_t> picture = defaultPicture();
        // Where a gallery pick is written (Java gets only the name); empty: the writable folder.
        std::string galleryFolder;
        std::string appVersion = "1.0.0";
        // What checkUpdate finds: nothing, a store update (updateToast) or a package (showDialog).
        UpdateAnswer update = UpdateAnswer::None;
        std::string updateTitle;
        std::string updateNotes;
        std::string updateUrl;
    };

    Keltool();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override;

    Settings& settings() { return settings_; }
    int storeRequests() const { return storeRequests_; }
    // Paths written by the camera or the gallery, in order.
    const std::vector<std::string>& pictures() const { return pictures_; }

    // Java delivering a photo result / a store update notice: native methods at the next frame.
    void reportPhoto(const std::string& path);
    void reportStoreUpdate();

    static std::vector<uint8_t> defaultPicture();

private:
    void camera(const std::string& request);
    void gallery(const std::string& name);
    void checkUpdate();
    // Writes the picture into folder/name whole; the path, or "" when that is not possible.
    std::string writePicture(const std::string& folder, const std::string& name);

    Settings settings_;
    int storeRequests_ = 0;
    std::vector<std::string> pictures_;
};

}  // namespace android
