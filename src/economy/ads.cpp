#include "economy/ads.h"

#include "core/tool.h"

namespace qm::ads {

void Pre() {
    tool::tshow("ADS PRE");
    isPlaying_ad = false;
}

}  // namespace qm::ads
