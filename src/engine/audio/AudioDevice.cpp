/*
 * Defines the virtual destructor that lets devices be deleted through the base class.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

AudioDevice::~AudioDevice() = default;

}  // namespace engine
