/*
 * Keeps a flat list of downloaders in which each entry owns one reference, taken on creation and
 * given back on removal. Removal by name ends in removal by pointer, so the reference is dropped
 * in one place.
 */
#include "net/DownLoaderManager.h"

#include <algorithm>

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
    auto it = std::find_if(registry_.begin(), registry_.end(),
                           [&name](KelDownLoader* downloader) { return downloader->getName() == name; });
    if (it != registry_.end()) rmDown(*it);
}

void DownLoaderManager::rmDown(KelDownLoader* downloader) {
    auto it = std::find(registry_.begin(), registry_.end(), downloader);
    if (it == registry_.end()) return;
    // The entry goes before the release, which may destroy the downloader; the list then never
    // holds a dead pointer.
    registry_.erase(it);
    downloader->release();
}

void DownLoaderManager::tell(const TaskReport& report) {
    if (!observer_) return;
    // Calls a copy, so the observer may replace itself through setTaskObserver while it runs.
    TaskObserver observer = observer_;
    observer(report);
}
