#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class KelDownLoader;

// The running course downloaders under their names ("courseItem<id>"), so a download outlives the
// screen that started it and a new screen can attach to it. The registry holds one reference to
// each; a downloader that leaves it is released once its own handler has returned.
class DownLoaderManager : public engine::Ref {
public:
    static DownLoaderManager* getInstance();

    // The first registered downloader of that name, or null.
    KelDownLoader* getDownByName(const std::string& name);
    // The registered one of that name, unchanged; else a new one, named and registered. Null when
    // none can be made.
    KelDownLoader* createDownByName(const std::string& name);
    // Takes the first downloader of that name out of the registry.
    void rmDownByName(const std::string& name);

private:
    DownLoaderManager() = default;

    std::vector<KelDownLoader*> registry_;
};
