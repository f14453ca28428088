// The languages the analyst writes in.
#pragma once

namespace vask::assistant {

enum class Lang { En, Es, De, Fr };

}  // namespace vask::assistant
