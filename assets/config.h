// The text of "pyrelle.cfg".
#pragma once

#include <string>

namespace assets {

std::string makeConfig();

}  // namespace assets
