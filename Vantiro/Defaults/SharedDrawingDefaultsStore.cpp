/*
 * Holds the current drawing defaults, tells listeners of each change and writes the encoded record
 * to the backend. An update publishes and writes at once, while a preview publishes as it goes and
 * leaves the writing to the commit. The baseline saved when a preview begins marks it as running
 * and is the value a revert goes back to.
 */
#include "Vantiro/Defaults/SharedDrawingDefaultsStore.hpp"

#include "Vantiro/Defaults/DrawingDefaultsRecord.hpp"

namespace vantiro {

namespace {

DrawingDefaults initialValue(const DrawingDefaultsBackend& backend) {
    const DrawingDefaults& base = DrawingDefaults::standard();
    const std::optional<std::string> bytes = backend.read();
    if (!bytes)
        return base;
    const std::optional<DrawingDefaultsRecord> record = DrawingDefaultsRecord::decode(*bytes);
    if (!record || !record->hasSupportedVersion())
        return base;
    return record->merged(base);
}

} // namespace

// The value is read from the parameter before the move empties it, because drawingDefaults_ is
// declared ahead of backend_; swapping those two members would break this.
SharedDrawingDefaultsStore::SharedDrawingDefaultsStore(DrawingDefaultsBackend backend, QObject* parent)
    : QObject(parent), drawingDefaults_(initialValue(backend)), backend_(std::move(backend)) {}

std::unique_ptr<SharedDrawingDefaultsStore>
SharedDrawingDefaultsStore::makeFromLaunchArguments(std::span<const std::string> arguments) {
    return std::make_unique<SharedDrawingDefaultsStore>(makeDrawingDefaultsBackend(arguments));
}

void SharedDrawingDefaultsStore::update(const DrawingDefaults& defaults) {
    if (defaults == drawingDefaults_)
        return;
    publish(defaults);
    write(defaults);
}

void SharedDrawingDefaultsStore::beginPreview() {
    // A second begin keeps the first baseline, so a revert still returns to the value from before
    // the whole preview.
    if (!previewBaseline_)
        previewBaseline_ = drawingDefaults_;
}

void SharedDrawingDefaultsStore::setPreview(const DrawingDefaults& defaults) {
    if (previewBaseline_ && !(defaults == drawingDefaults_))
        publish(defaults);
}

void SharedDrawingDefaultsStore::commitPreview() {
    if (!previewBaseline_)
        return;
    const DrawingDefaults baseline = *std::exchange(previewBaseline_, std::nullopt);
    // A preview that ends where it began writes nothing: opacity taken from 1 to 0.5 and back to 1
    // leaves the stored record alone.
    if (!(drawingDefaults_ == baseline))
        write(drawingDefaults_);
}

void SharedDrawingDefaultsStore::revertPreview() {
    if (!previewBaseline_)
        return;
    // The baseline is cleared before publishing, so listeners called from publish already see no
    // preview running.
    const DrawingDefaults baseline = *std::exchange(previewBaseline_, std::nullopt);
    if (!(drawingDefaults_ == baseline))
        publish(baseline);
}

void SharedDrawingDefaultsStore::publish(const DrawingDefaults& defaults) {
    // Directly connected listeners can still read the old value here, since the member is assigned
    // only after this signal.
    emit drawingDefaultsWillChange();
    drawingDefaults_ = defaults;
    emit drawingDefaultsChanged(drawingDefaults_);
}

void SharedDrawingDefaultsStore::write(const DrawingDefaults& defaults) {
    backend_.write(DrawingDefaultsRecord(defaults).encode());
}

} // namespace vantiro
