#include "net/DownLoaderManager.h"

#include "net/KelDownLoader.h"

DownLoaderManager* DownLoaderManager::getInstance() {
    static DownLoaderManager* instance = new DownLoaderManager();
    return instance;
}

KelDownLoader* DownLoaderManager::getDownByName(const std::string& name) {
    for (KelDownLoader* downloader : registry_) {
        if (downloader->getName() == name) return downloader;
    }
    return nullptr;
}

KelDownLoader* DownLoaderManager::createDownByName(const std::string& name) {
    if (KelDownLoader* existing = getDownByName(name)) return existing;
    KelDownLoader* downloader = KelDownLoader::create();
    if (!downloader) return nullptr;
    downloader->setName(name);
    downloader->retain();
    registry_.push_back(downloader);
    return downloader;
}

void DownLoaderManager::rmDownByName(const std::string& name) {
    for (auto it = registry_.begin(); it != registry_.end(); ++it) {
        if ((*it)->getName() == name) {
            KelDownLoader* downloader = *it;
            registry_.erase(it);
            downloader->release();
            return;
        }
    }
}
