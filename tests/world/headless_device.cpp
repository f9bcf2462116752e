/*
 * Plays the part of a phone's files, graphics, sound, keyboard and workers, and keeps in memory
 * what the app does with them. Decoding, alarms and handed-over work go through the shared
 * EventLoop, so they finish at a known virtual moment while a test runs the loop. HeadlessDevice
 * ties the parts into one Device. Its powerOff acts out the end of a process: unsettled writes,
 * open exchanges and work under way are lost, while settled files stay.
 */
#include "world/headless_device.h"

#include <fstream>
#include <set>

#include <fmt/core.h>

#include "engine/display/node.h"
#include "engine/util/strings.h"

namespace quimbly::sim {
namespace {

bool isResource(const std::string& name) {
    // The build folder is walked once, at the first question, and a file made after that is not
    // found. Names are kept relative to the build folder, so they start with "images/" or
    // "sounds/".
    static const auto kResources = [] {
        std::set<std::string> names;
        for (const char* folder : {"images", "sounds"}) {
            for (const auto& file : std::filesystem::recursive_directory_iterator(buildDir() / folder)) {
                names.insert(file.path().lexically_relative(buildDir()).string());
            }
        }
        return names;
    }();
    return kResources.contains(name);
}

void requireIfResource(const File& file) {
    if (file.folder == Folder::Resources && !isResource(file.name)) {
        throw std::logic_error("the build makes no " + file.name);
    }
}

}  // namespace

std::filesystem::path buildDir() {
    return QUIMBLY_BUILD_DIR;
}

void VirtualClock::setAlarm(Uptime when, Callback wake) {
    // Renewed before the new guard is made, so that only the latest alarm still counts. The event
    // of an earlier one stays in the loop but must not wake anybody.
    alarm_.renew();
    loop_.at(when, alarm_.guard(std::move(wake)));
}

std::vector<std::string> MemoryFiles::list(Folder folder) const {
    std::vector<std::string> names;
    for (const auto& [file, bytes] : contents) {
        if (file.folder == folder) names.push_back(file.name);
    }
    return names;
}

bool MemoryFiles::holds(const File& file) const {
    return file.folder == Folder::Resources ? isResource(file.name) : contents.contains(file);
}

std::optional<std::string> MemoryFiles::load(const File& file) const {
    if (!holds(file)) return std::nullopt;
    if (file.folder != Folder::Resources) return contents.at(file);
    std::ifstream stream(buildDir() / file.name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::optional<size_t> MemoryFiles::lengthOf(const File& file) const {
    if (file.folder == Folder::Resources) return Files::lengthOf(file);
    const auto found = contents.find(file);
    return found == contents.end() ? std::nullopt : std::optional(found->second.size());
}

bool MemoryFiles::store(const File& file, std::string_view bytes) {
    // The order matters: mayChange uses up one of the counted changes, so it is asked last, and a
    // write refused for want of room costs none.
    if (diskFull || (refuses && refuses(file, bytes.size())) || !mayChange()) return false;
    contents[file] = bytes;
    // A plain store counts as settled at once, even when an earlier storeSoon of the same file was
    // still waiting.
    unsettled_.erase(file);
    return true;
}

bool MemoryFiles::storeSoon(const File& file, std::string_view bytes) {
    if (!store(file, bytes)) return false;
    // Marked after the store, which takes the mark away.
    unsettled_.insert(file);
    return true;
}

void MemoryFiles::settle(std::function<void(bool)> done) {
    // Settling uses up one of the counted changes as well. When none is left the files stay
    // unsettled, and the caller hears false.
    const bool settled = mayChange();
    if (settled) unsettled_.clear();
    done(settled);
}

void MemoryFiles::powerOff() {
    // The file goes altogether: what it held before the unsettled write does not come back.
    for (const File& file : unsettled_) contents.erase(file);
    unsettled_.clear();
}

void MemoryFiles::erase(const File& file) {
    if (!mayChange()) return;
    contents.erase(file);
    unsettled_.erase(file);
}

// With changesBeforeStop at 2, two changes pass and the third is refused, as is each one after it.
// Unset means no limit.
bool MemoryFiles::mayChange() {
    if (!changesBeforeStop) return true;
    if (*changesBeforeStop == 0) return false;
    --*changesBeforeStop;
    return true;
}

PictureRef HeadlessGraphics::load(const File& file) {
    if (file.folder != Folder::Resources) throw std::logic_error(file.name + " comes from outside the app");
    requireIfResource(file);
    return files_.exists(file) ? std::make_shared<NamedPicture>(file.name, square(200)) : nullptr;
}

void HeadlessGraphics::decode(const File& file, std::string bytes, std::function<void(PictureRef)> done) {
    // Only the first bytes are looked at. The answer comes through the loop even for bytes that
    // are no picture, so done never runs inside this call.
    const bool picture = bytes.starts_with("\xFF\xD8\xFF") || bytes.starts_with("\x89PNG");
    loop_.after(kDecodingTime, [picture, name = file.name, done = std::move(done)] {
        done(picture ? std::make_shared<NamedPicture>(name, square(200)) : nullptr);
    });
}

Size HeadlessGraphics::measure(const TextShape& text) {
    Size extent;
    for (const std::string_view line : split(text.text, '\n')) {
        // Every character is taken to be 0.48 of the font size wide. Ten characters at size 20
        // make 96; with a wrapWidth of 50 they take two lines, so the extent is 50 by 48. A
        // wrapWidth of 0 never wraps.
        const double width = 0.48 * text.fontSize * static_cast<double>(characters(line).size());
        const bool wraps = text.wrapWidth > 0 && width > text.wrapWidth;
        extent.width = std::max(extent.width, wraps ? text.wrapWidth : width);
        extent.height += 1.2 * text.fontSize * (wraps ? std::ceil(width / text.wrapWidth) : 1);
    }
    return extent;
}

PictureRef HeadlessGraphics::capture(const Node& node, Box region) {
    Capture& made = captures.emplace_back(Capture{.region = region, .pictures = {}});
    // Only the direct children are noted, each with its extent brought into the coordinates of the
    // node.
    for (const auto& child : node.children) made.pictures.push_back(child->toParent()(child->extent()));
    return std::make_shared<NamedPicture>("capture", Size{2 * region.width(), 2 * region.height()});
}

std::string HeadlessGraphics::encodeJpeg(const Picture&, Size pixels, double quality) {
    // Begins as a JPEG does, so that decode accepts the result as a picture.
    return "\xFF\xD8\xFF" + fmt::format(" {}x{} at quality {}", pixels.width, pixels.height, quality);
}

void RecordingAudio::preload(const File& sound) {
    requireIfResource(sound);
}

void RecordingAudio::play(const File& sound, int channel) {
    requireIfResource(sound);
    // The channel is emptied before the file is looked for, so a missing sound still silences what
    // was there.
    stop(channel);
    if (!files_.exists(sound)) return;
    played.push_back(sound.name);
    if (channel != kAnyChannel) channels[channel] = sound.name;
}

class HeadlessKeyboard::Field : public TextField {
public:
    explicit Field(HeadlessKeyboard& keyboard) : keyboard_(keyboard) { ++keyboard_.fields_; }
    ~Field() override {
        --keyboard_.fields_;
        // A field destroyed with the focus gives it up without an Ended event, but the keyboard
        // must not keep a pointer to it.
        if (keyboard_.focused_ == this) keyboard_.focused_ = nullptr;
    }

    void place(Box box) override { shown.box = box; }
    void setStyle(const Style& style) override { shown.style = style; }
    void setText(const std::string& text) override { shown.text = text; }
    std::string text() const override { return shown.text; }
    void onEvent(std::function<void(Event)> listener) override { listener_ = std::move(listener); }

    void focus() override {
        if (keyboard_.focused_ == this) return;
        // The old field hears Ended before this one hears Began. In both methods focused_ changes
        // before the event is raised, so a listener that asks sees the new state.
        if (keyboard_.focused_) keyboard_.focused_->dropFocus();
        keyboard_.focused_ = this;
        raise(Event::Began);
    }
    void dropFocus() override {
        if (keyboard_.focused_ != this) return;
        keyboard_.focused_ = nullptr;
        raise(Event::Ended);
    }

    void raise(Event event) const {
        // Called through a copy, since a listener may set another one or destroy the field while
        // it runs.
        if (const auto listener = listener_) listener(event);
    }

    Focus shown;

private:
    HeadlessKeyboard& keyboard_;
    std::function<void(Event)> listener_;
};

std::unique_ptr<TextField> HeadlessKeyboard::newTextField() {
    return std::make_unique<Field>(*this);
}

std::optional<HeadlessKeyboard::Focus> HeadlessKeyboard::focus() const {
    return focused_ ? std::optional(focused_->shown) : std::nullopt;
}

void HeadlessKeyboard::edit(const std::string& text) {
    if (!focused_) return;
    focused_->setText(text);
    // setText alone raises nothing, so the app hears of typing but not of text it sets itself.
    focused_->raise(TextField::Event::Editing);
}

void HeadlessKeyboard::submit() {
    if (focused_) focused_->raise(TextField::Event::Submitted);
}

void RecordingSystem::probe(const std::string& host, Millis timeout, std::function<void(bool)> done) {
    link_.send({.url = "http://" + host + "/", .timeout = timeout},
               [done = std::move(done)](const HttpResponse& response) { done(response.arrived()); });
}

void VirtualWorkers::run(std::function<void()> work, Callback done) {
    ++underWay_;
    waiting_.push_back({std::move(work), std::move(done)});
    if (!held_) start();
}

void VirtualWorkers::hold(bool held) {
    held_ = held;
    if (!held_) start();
}

void VirtualWorkers::start() {
    for (; !waiting_.empty(); waiting_.pop_front()) {
        // Each piece gets its own event after the same delay, so pieces started together finish in
        // the order they were handed over. The guard lets powerOff call them off.
        loop_.after(kWorkingTime, lifetime_.guard([this, piece = std::move(waiting_.front())]() mutable {
            finish(std::move(piece));
        }));
    }
}

void VirtualWorkers::finish(Piece piece) {
    // Lowered first, so that done no longer finds its own piece counted in underWay.
    --underWay_;
    piece.work();
    piece.done();
}

void VirtualWorkers::powerOff() {
    lifetime_.renew();
    waiting_.clear();
    // The pieces called off never reach finish, so the count has to be reset here.
    underWay_ = 0;
}

// The members are built in the order of their declaration: link reads the seed before device moves
// info away, and device comes last because it refers to the others. A real part replaces the
// virtual one only in device; graphics and audio still look in the files here.
HeadlessDevice::HeadlessDevice(EventLoop& loop, DeviceInfo info, Graphics* realGraphics, Files* realFiles,
                               Workers* realWorkers)
    : clock(loop),
      link(loop, info.randomSeed),
      graphics(files, loop),
      workers(loop),
      device{std::move(info),
             clock,
             realFiles ? *realFiles : files,
             link,
             realGraphics ? *realGraphics : graphics,
             audio,
             dialogs,
             keyboard,
             camera,
             credentials,
             system,
             realWorkers ? *realWorkers : workers} {}

void HeadlessDevice::powerOff() {
    files.powerOff();
    workers.powerOff();
    link.dropAll();
    dialogs.queue.clear();
    camera.waiting = nullptr;
    audio.channels.clear();
    // The next process starts from another seed, so it need not repeat the random choices of the
    // last.
    ++device.info.randomSeed;
}

}  // namespace quimbly::sim
