/*
 * Holds the result of decoding a sound file: the clip owns the device's data, but only borrows the
 * device pointer.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::filesystem::path file, double length, const AudioDevice* device,
                     std::unique_ptr<DeviceData> data)
    : name_(std::move(name)),
      file_(std::move(file)),
      length_(length),
      device_(device),
      data_(std::move(data)) {}

AudioClip::~AudioClip() = default;

}  // namespace engine
