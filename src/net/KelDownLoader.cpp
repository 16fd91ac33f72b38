/*
 * Fetches a course zip with a signed form post, installs it and tells the outcome. downCourse sets
 * up the task's state and starts the transfer; the handlers wired in init then lead to
 * onTaskProgress and finally to onTaskError or onTaskSuccess, which both end in finish. The flag
 * running_ is set in downCourse and cleared in finish, so one object carries one transfer at a
 * time. The name has to be set before downCourse, because statistics, reports and the completion
 * event all use it.
 */
#include "net/KelDownLoader.h"

#include <cstdio>
#include <memory>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/PackageInstall.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/network/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "net/CourseManager.h"
#include "net/DownLoaderManager.h"
#include "net/KelHttpClient.h"
#include "net/RequestClock.h"
#include "platform/DataTolstatService.h"

using engine::FileUtils;

namespace {

// Values recorded under the task's name: 1 started, 2 transfer failed, 4 transferred, then 0
// installed or 3 not unpacked. A download that works records 1, 4, 0.
void record(const std::string& name, int value) {
    DataTolstatService::getInstance()->recordCalculateEvent(name, value);
}

}  // namespace

KelDownLoader* KelDownLoader::create() { return engine::createObject<KelDownLoader>(); }

KelDownLoader::~KelDownLoader() = default;

bool KelDownLoader::init() {
    downloader_ = std::make_unique<engine::Downloader>();
    // The handlers run on the main thread while this object is registered; it is released only
    // after leaving the registry, and its downloader, with any task, goes with it.
    downloader_->onTaskProgress = [this](const engine::DownloadTask&, int64_t, int64_t total, int64_t expected) {
        onTaskProgress(total, expected);
    };
    downloader_->onTaskError = [this](const engine::DownloadTask&, int code, int internal, const std::string& text) {
        onTaskError(code, internal, text);
    };
    downloader_->onFileTaskSuccess = [this](const engine::DownloadTask& task) { onTaskSuccess(task); };
    return true;
}

std::string KelDownLoader::packagePath(int courseId) {
    // The longest result needs 29 bytes: 13 for the folder, 11 for the lowest int, 4 for the
    // extension and the zero byte.
    char tail[48];
    std::snprintf(tail, sizeof tail, "/course/base/%d.zip", courseId);
    return FileUtils::getInstance()->getWritablePath() + tail;
}

bool KelDownLoader::unpackPackage(const std::string& zipPath, int courseId, std::string* reason) {
    std::string why;
    // The slash after the id matters: for course 3 the prefix is "3/", which cannot match a folder
    // such as "30/".
    const bool ok = PackageInstall::install(zipPath, KelTool::basename(zipPath) + "/", PackageInstall::StepGate(),
                                            std::to_string(courseId) + "/", &why);
    // A failure always carries a text, for the log and for the caller's report.
    if (!ok && why.empty()) why = "not unpacked";
    if (!ok) engine::log("course package %s refused: %s", zipPath.c_str(), why.c_str());
    if (reason) *reason = why;
    return ok;
}

void KelDownLoader::downCourse(int courseId, int) {
    // Returns before any member changes, so the running transfer's handlers still find their own
    // course id.
    if (running_) {
        engine::log("course download %s is already running", name_.c_str());
        return;
    }
    record(name_, 1);
    url_ = CommonManager::getInstance()->getBaseHttp();
    // Both fields are set before getParams, which signs the form with them.
    con_ = "CourseDownload";
    act_ = "downloads";
    char id[32];
    std::snprintf(id, sizeof id, "id=%d", courseId);
    std::vector<std::string> params = {"user_id=1", id, "date=" + std::to_string(RequestClock::now())};
    const std::string postData = getParams(params);
    engine::log("postDatas: con=%s act=%s course=%d (%zu bytes)", con_.c_str(), act_.c_str(), courseId,
                postData.size());
    // The state is complete before the host hears of the start: the report takes its course id and
    // path from courseId_, and an observer that calls downCourse again is turned away by running_.
    courseId_ = courseId;
    refresh_ = true;
    running_ = true;
    const std::string target = packagePath(courseId);
    DownLoaderManager::getInstance()->tell(report(DownLoaderManager::TaskReport::Phase::Start));
    // The target's folder has to exist before the transfer writes into it.
    FileUtils::getInstance()->createDirectory(KelTool::basename(target));
    downloader_->createDownloadFileTask(url_, target, "1.zip", postData);
}

std::string KelDownLoader::getParams(std::vector<std::string>& params) {
    return KelHttpClient::signedForm(con_, act_, std::to_string(RequestClock::now()), params);
}

void KelDownLoader::onTaskProgress(int64_t totalBytesReceived, int64_t totalBytesExpected) {
    KelTool::kelLog("totalBytesReceived = %d totalBytesExpected = %d", static_cast<int>(totalBytesReceived),
                    static_cast<int>(totalBytesExpected));
    // Multiplying first keeps the integer division useful: 512 of 2048 bytes gives 51200 / 2048 =
    // 25, while 512 / 2048 alone would be 0. An expected size of 0 gives 0 instead of a division
    // by zero.
    const int64_t percent = totalBytesExpected == 0 ? 0 : totalBytesReceived * 100 / totalBytesExpected;
    progress_ = static_cast<int>(percent);
    DownLoaderManager* manager = DownLoaderManager::getInstance();
    // Building a report copies strings and composes a path, so it is skipped when nobody observes.
    if (manager->hasTaskObserver()) {
        DownLoaderManager::TaskReport report = this->report(DownLoaderManager::TaskReport::Phase::Progress);
        report.received = totalBytesReceived;
        report.expected = totalBytesExpected;
        manager->tell(report);
    }
    if (!taskProgress_) return;
    // A copy, so the screen may detach or swap its callback from inside the call.
    ProgressCallback callback = taskProgress_;
    callback(progress_);
}

void KelDownLoader::onTaskError(int errorCode, int, const std::string& errorText) {
    // finish gives up the registry's reference and still reads members afterwards, so this handler
    // holds one of its own.
    retain();
    record(name_, 2);
    record(name_ + "->errorcode", errorCode);
    engine::log("course download failed: %s (%d)", errorText.c_str(), errorCode);
    finish(false, errorCode, errorText);
    release();
}

void KelDownLoader::onTaskSuccess(const engine::DownloadTask& task) {
    // Leaving the registry may drop the last reference; keep this object until the handler ends.
    retain();
    record(name_, 4);
    engine::log("course package at %s", task.storagePath.c_str());
    std::string reason;
    const bool ok = unpackPackage(task.storagePath, courseId_, &reason);
    if (ok) {
        record(name_, 0);
        // Deleted only after a successful install, when the unpacked course has taken the zip's
        // place.
        FileUtils::getInstance()->removeFile(task.storagePath);
        if (refresh_) CourseManager::getInstance()->changeRefreshCourse(courseId_);
    } else {
        record(name_, 3);
    }
    finish(ok, 0, reason);
    release();
}

DownLoaderManager::TaskReport KelDownLoader::report(DownLoaderManager::TaskReport::Phase phase) const {
    DownLoaderManager::TaskReport report;
    report.phase = phase;
    report.name = name_;
    report.courseId = courseId_;
    report.packagePath = packagePath(courseId_);
    // progress_ may still hold the value of an earlier run, so a start report gives 0 instead.
    report.percent = phase == DownLoaderManager::TaskReport::Phase::Start ? 0 : progress_;
    return report;
}

void KelDownLoader::finish(bool ok, int errorCode, const std::string& reason) {
    running_ = false;
    DownLoaderManager* manager = DownLoaderManager::getInstance();
    // Done before anyone is told, so a listener that calls createDownByName with the same name
    // gets a fresh downloader rather than this finished one.
    manager->rmDown(this);
    DownLoaderManager::TaskReport report = this->report(DownLoaderManager::TaskReport::Phase::End);
    report.ok = ok;
    report.errorCode = errorCode;
    // onTaskSuccess passes code 0 and onTaskError the engine's code, so a failure with code 0
    // means the package arrived but was not installed.
    report.unpackFailed = !ok && errorCode == 0;
    report.reason = reason;
    manager->tell(report);
    // Without a completion callback the custom event is not sent either.
    if (taskSuccess_) dispatchResult(ok);
}

void KelDownLoader::dispatchResult(bool ok) {
    // The result travels as the pointer's value, null for success and -1 for failure; listeners
    // convert it back and must not dereference it.
    const intptr_t value = ok ? 0 : -1;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name_, reinterpret_cast<void*>(value));
    // Read after the event, because a listener may have cleared or replaced the callback; the copy
    // lets the callback do the same while it runs.
    SuccessCallback callback = taskSuccess_;
    if (callback) callback(ok);
}
