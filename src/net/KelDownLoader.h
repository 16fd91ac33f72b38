#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "net/DownLoaderManager.h"

namespace engine {
class Downloader;
struct DownloadTask;
}  // namespace engine

// Downloads one course package (a zip the server sends for a signed form), unpacks it and marks
// the course up to date. The package lands at "<writable>/course/base/<id>.zip" and is installed
// into course/base/ through PackageInstall: an older copy of the course is replaced only once every
// entry is unpacked, and a kill leaves the old copy or the new one, whole. A package for course N
// is taken only when every entry lies under "N/", so no package replaces another course or counts
// as downloaded without its folder. A failed unpack leaves the old copy in place and keeps the zip.
//
// Screens attach and detach through the two callbacks; the registry of DownLoaderManager keeps the
// downloader while it runs. Every progress report is stored, also while nobody listens, so a screen
// that attaches later reads the current value. Whatever the outcome, the downloader leaves the
// registry before the outcome is told (the custom event named after it, then the completion
// callback), so whoever reads the registry then finds it gone. Main thread only.
class KelDownLoader : public engine::Ref {
public:
    using ProgressCallback = std::function<void(int)>;
    using SuccessCallback = std::function<void(bool)>;

    static KelDownLoader* create();
    ~KelDownLoader() override;

    virtual bool init();
    virtual std::string getName() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    virtual std::string getConStr() const { return con_; }
    virtual void setConStr(std::string con) { con_ = std::move(con); }
    virtual std::string getActStr() const { return act_; }
    virtual void setActStr(std::string act) { act_ = std::move(act); }
    virtual std::string getUrl() const { return url_; }
    virtual void setUrl(std::string url) { url_ = std::move(url); }
    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int id) { courseId_ = id; }
    virtual int getProgress() const { return progress_; }
    virtual void setProgress(int progress) { progress_ = progress; }
    virtual ProgressCallback getTaskProgress() const { return taskProgress_; }
    virtual void setTaskProgress(ProgressCallback callback) { taskProgress_ = std::move(callback); }
    virtual SuccessCallback getTaskSuccess() const { return taskSuccess_; }
    virtual void setTaskSuccess(SuccessCallback callback) { taskSuccess_ = std::move(callback); }

    // Starts the package download; the second argument is not used. Nothing while this
    // downloader's own transfer is still running.
    void downCourse(int courseId, int ignored);
    // The signed form of con and act, with a fresh time, followed by the parameters.
    std::string getParams(std::vector<std::string>& params);

    // "<writable>/course/base/<id>.zip".
    static std::string packagePath(int courseId);
    // Installs the package at zipPath as course `courseId` beside it: true when it holds at least
    // one entry, every entry lies under "<id>/" and all of them are in place. Otherwise nothing
    // outside the installer's staging folder changes; `reason`, when given, says why.
    static bool unpackPackage(const std::string& zipPath, int courseId, std::string* reason = nullptr);

    // The three engine downloader handlers.
    void onTaskProgress(int64_t totalBytesReceived, int64_t totalBytesExpected);
    void onTaskError(int errorCode, int errorCodeInternal, const std::string& errorText);
    void onTaskSuccess(const engine::DownloadTask& task);

private:
    // Leaves the registry, tells the host, then the event and the completion callback.
    void finish(bool ok, int errorCode, const std::string& reason);
    // This task's report of that phase, at its current progress.
    DownLoaderManager::TaskReport report(DownLoaderManager::TaskReport::Phase phase) const;
    void dispatchResult(bool ok);

    std::unique_ptr<engine::Downloader> downloader_;
    std::string name_;
    std::string con_;
    std::string act_;
    std::string url_;
    int courseId_ = 0;
    int progress_ = 0;
    ProgressCallback taskProgress_;
    SuccessCallback taskSuccess_;
    bool refresh_ = false;
    bool running_ = false;
};
