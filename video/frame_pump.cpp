/*
 * Runs the frame pump's grab loop on one thread and hands its frames to a recording and to the
 * view. start records the sources' sizes and rate under recordMutex_, resets the newest-frame
 * buffers, and starts run on a new thread. run waits on control_ until the next tick or a stop,
 * grabs one frame from every source, writes them under recordMutex_, and swaps them into newest_
 * under newestMutex_. stop sets stopping_ under controlMutex_, wakes and joins the thread, and
 * only then closes the recording. A lost source instead closes the recording on the pump's thread
 * before reporting the loss.
 */
#include "video/frame_pump.h"

#include "foundation/string8.h"
#include "platform/video_module.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <new>

namespace quarn {
namespace {

using Clock = std::chrono::steady_clock;

// A line about the grab rate every this many grabs: about ten seconds.
constexpr int kRateLogGrabs = 180;

// The longest a stop waits for the pump's thread to see it while a camera stalls.
constexpr std::chrono::milliseconds kStopCheck{20};

}  // namespace

FramePump::FramePump(Events events, std::chrono::milliseconds stallTime)
    : events_(std::move(events)), stallTime_(stallTime) {}

FramePump::~FramePump() {
    // Stops and joins the thread before any member it uses is destroyed.
    stop();
}

void FramePump::start(std::vector<Source> sources, double framesPerSecond) {
    // Ends and joins any earlier run, so only one thread grabs and the state reset below is not
    // touched by it.
    stop();
    {
        std::lock_guard<std::mutex> lock(recordMutex_);
        // Kept so that startRecording opens each file at its source's size and at this rate.
        sizes_.clear();
        for (const Source& source : sources) sizes_.push_back(source.size);
        framesPerSecond_ = framesPerSecond;
    }
    {
        std::lock_guard<std::mutex> lock(newestMutex_);
        // One buffer per source: publish and takeNewest swap by index and rely on this count
        // matching the grab's.
        newest_.assign(sources.size(), cv::Mat());
        fresh_ = false;
        notified_ = false;  // frames of a run whose news was never taken do not silence this one
    }
    // Written without the lock because stop has already joined any thread that reads it.
    stopping_ = false;
    running_ = true;
    // The sources move into the thread; run keeps its own list and the pump keeps none.
    thread_ = std::thread([this, sources = std::move(sources), framesPerSecond] { run(sources, framesPerSecond); });
}

void FramePump::stop() {
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        // Set under the lock that wait_until holds, so the thread cannot miss the flag between
        // testing it and sleeping.
        stopping_ = true;
    }
    control_.notify_all();
    if (thread_.joinable()) thread_.join();
    running_ = false;
    // After the join no write is under way, so the files close after their last frame. This also
    // runs when no thread was started, and then only returns recorded_.
    closeRecording();
}

KZ::file_result FramePump::startRecording(const std::vector<QString>& paths) {
    std::lock_guard<std::mutex> lock(recordMutex_);
    // Under the lock that write also takes, an earlier recording's files are dropped and the count
    // starts again at 0, so no grab writes into a half-opened set.
    files_.clear();
    recorded_ = 0;
    // Paths beyond the number of sources are ignored; sources beyond the paths are not recorded.
    for (std::size_t i = 0; i < paths.size() && i < sizes_.size(); ++i) {
        auto file = std::make_unique<RecordingFile>();
        if (!file->open(paths[i], framesPerSecond_, sizes_[i])) {
            // One file that does not open discards those opened before it, so nothing is recorded.
            files_.clear();
            // Without the video module no writer exists; that, not the file, is the reason then.
            const platform::VideoModule module = platform::loadVideoModule();
            return KZ::file_result::failed(
                KZ::string8(paths[i].toStdString()), "open",
                module.io ? std::string("the video writer does not take it") : module.problem.toStdString());
        }
        files_.push_back(std::move(file));
    }
    return {};
}

int FramePump::endRecording() {
    return closeRecording();
}

int FramePump::closeRecording() {
    std::lock_guard<std::mutex> lock(recordMutex_);
    for (auto& file : files_) file->release();
    files_.clear();
    // recorded_ is not reset here; the count stays readable until the next startRecording.
    return recorded_;
}

bool FramePump::recording() const {
    std::lock_guard<std::mutex> lock(recordMutex_);
    return !files_.empty();
}

bool FramePump::takeNewest(std::vector<cv::Mat>& frames) {
    std::lock_guard<std::mutex> lock(newestMutex_);
    // Cleared even when nothing is fresh, so the next publish calls framesReady again.
    notified_ = false;
    if (!fresh_) return false;
    frames.resize(newest_.size());
    // Swapping hands the caller's previous buffers to the pump for reuse instead of copying
    // pixels.
    for (std::size_t i = 0; i < newest_.size(); ++i) std::swap(frames[i], newest_[i]);
    fresh_ = false;
    return true;
}

void FramePump::run(std::vector<Source> sources, double framesPerSecond) {
    // The tick length: 30 frames a second, for example, gives about 33 ms.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    std::vector<cv::Mat> frames(sources.size());
    std::vector<std::uint64_t> numbers(sources.size(), 0);
    auto next = Clock::now();
    auto rateStart = next;
    int grabs = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(controlMutex_);
            // wait_until returns true once the predicate holds, at the deadline or on a notify, so
            // a stop ends the loop without another grab.
            if (control_.wait_until(lock, next, [this] { return stopping_; })) return;
        }
        // On time the schedule stays fixed; a late grab does not bring a burst after it.
        next = std::max(next + period, Clock::now() - period);
        // Stays kOutOfMemory only when an exception ends the grab; grab replaces it with the
        // failing source's index.
        int failed = kOutOfMemory;
        bool grabbed = false;
        try {
            grabbed = grab(sources, frames, numbers, failed);
            // Written only after every source delivered, so all files get the same number of
            // frames.
            if (grabbed) write(frames);
        } catch (const std::bad_alloc&) {
            grabbed = false;
        } catch (const cv::Exception& error) {  // OpenCV reports a failed allocation as its own exception
            qDebug() << "FramePump:" << error.what();
            grabbed = false;
        }
        if (!grabbed) {
            // copyNewer also returns false on a stop, and a stop is not reported as a lost camera.
            if (stopAsked()) return;  // a stop, not a loss
            // The files are closed and running_ is cleared before lost is called, so its handler
            // sees a stopped pump with finished files.
            const int kept = closeRecording();
            running_ = false;
            if (events_.lost) events_.lost(failed, kept);
            return;
        }
        publish(frames);
        // grabs counts from the start of the run, so the logged rate is the average over the whole
        // run, not over the last 180 grabs.
        if (++grabs % kRateLogGrabs == 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - rateStart).count();
            qDebug() << "Avg rate: " << static_cast<float>(grabs / seconds);
        }
    }
}

bool FramePump::grab(const std::vector<Source>& sources, std::vector<cv::Mat>& frames,
                     std::vector<std::uint64_t>& numbers, int& failed) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // create reallocates only when size or type differ, so a reused buffer keeps its memory;
        // three 8-bit channels per pixel is the layout copyNewer fills.
        frames[i].create(sources[i].size, CV_8UC3);
        if (!copyNewer(*sources[i].camera, numbers[i], frames[i].data)) {
            // Later sources are not grabbed, and this index reaches lost as the failing source.
            failed = static_cast<int>(i);
            return false;
        }
    }
    return true;
}

bool FramePump::copyNewer(platform::Camera& camera, std::uint64_t& number, unsigned char* bgr) {
    // One deadline for the whole wait, however many short waits it takes.
    const auto deadline = Clock::now() + stallTime_;
    for (;;) {
        // The camera gets `number` both as the frame to be newer than and as the place where the
        // copied frame's number goes.
        switch (camera.copyFrameNewerThan(number, bgr, number)) {
            case platform::FrameCopy::Copied:
                return true;
            case platform::FrameCopy::Gone:
                return false;
            case platform::FrameCopy::NoNewFrame:
                break;
        }
        const auto now = Clock::now();
        if (now >= deadline || stopAsked()) return false;
        // Short waits, so a stop is seen soon while the camera makes nothing.
        camera.waitForFrameNewerThan(
            number, std::min(kStopCheck, std::chrono::ceil<std::chrono::milliseconds>(deadline - now)));
    }
}

bool FramePump::stopAsked() {
    std::lock_guard<std::mutex> lock(controlMutex_);
    return stopping_;
}

void FramePump::write(const std::vector<cv::Mat>& frames) {
    std::lock_guard<std::mutex> lock(recordMutex_);
    if (files_.empty()) return;
    for (std::size_t i = 0; i < files_.size() && i < frames.size(); ++i) files_[i]->write(frames[i]);
    // Counted once per grab, not once per file.
    ++recorded_;
}

void FramePump::publish(std::vector<cv::Mat>& frames) {
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(newestMutex_);
        // The buffers go round: the view's last ones come back for the next grab.
        for (std::size_t i = 0; i < frames.size(); ++i) std::swap(frames[i], newest_[i]);
        fresh_ = true;
        // framesReady fires only on the first publish after a take, however many grabs follow
        // before the view takes them.
        notify = !notified_;
        notified_ = true;
    }
    if (notify && events_.framesReady) events_.framesReady();
}

}  // namespace quarn
