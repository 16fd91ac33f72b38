#pragma once

#include <functional>
#include <string>

// Puts a downloaded package's entries into their folder as one step, so that whenever the app is
// killed the folder holds the old entries whole or the new ones whole. The zip is unpacked into a
// staging folder of its own under the writable folder's ".install/"; only once every entry is there
// is a journal written (the folder and the entries' names), and then the entries swap in by renames
// - the installed entry aside into the staging folder, the new one in - after which the journal and
// the staging folder, with the old entries, go. At start-up, a staging folder with a journal has
// its swap finished, and one without (its unpacking was cut short) is removed. Main thread only.
class PackageInstall {
public:
    static constexpr const char* kStagingFolder = ".install/";
    static constexpr const char* kJournal = "swap.plist";

    // Asked before each step that changes the disk, so tests and fuzzers can stand in a failing
    // disk (the step fails) or a kill (nothing more happens: the disk stays as it is).
    enum class Step { Go, Fail, Kill };
    using StepGate = std::function<Step()>;

    // Unpacks the zip at `zipPath` into `folder` (ending with "/", inside the writable folder).
    // True when every entry of the zip is in place. False leaves the folder as it was: a zip that
    // does not unpack, an entry that would land on the staging folders, a swap that could not be
    // completed (undone at once). The zip itself is left where it is.
    // With `under` ("3/") the zip must list entries and only entries under it; `reason`, when given,
    // says why a zip was refused.
    static bool install(const std::string& zipPath, const std::string& folder,
                        const StepGate& gate = StepGate(), const std::string& under = "",
                        std::string* reason = nullptr);

    // Start-up, before anything reads the folders: finishes the swaps that kills interrupted and
    // removes staging folders that never got as far.
    static void recover(const StepGate& gate = StepGate());

    // The writable folder followed by kStagingFolder.
    static std::string stagingRoot();
};
