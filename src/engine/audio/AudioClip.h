#pragma once

#include <filesystem>
#include <memory>
#include <string>

// A decoded sound file, shared by every source that plays it. Clips come from the clip cache
// (AudioClips::Load), are decoded once by the audio device of the process and keep the
// device's form of their samples; a clip is only ever played on the device that decoded it.
namespace engine {

class AudioDevice;

class AudioClip {
  public:
    // What a device keeps of a decoded clip (its samples in the device's format).
    struct DeviceData {
        virtual ~DeviceData() = default;
    };

    AudioClip(std::string name, std::filesystem::path file, double length, const AudioDevice* device,
              std::unique_ptr<DeviceData> data);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    // The cache name ("tower_die", "ui/click"): the file below the sounds folder, no extension.
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // Seconds of sound when played at pitch 1.
    double length() const { return length_; }
    const AudioDevice* device() const { return device_; }
    DeviceData* deviceData() const { return data_.get(); }

  private:
    std::string name_;
    std::filesystem::path file_;
    double length_;
    const AudioDevice* device_;
    std::unique_ptr<DeviceData> data_;
};

}  // namespace engine
