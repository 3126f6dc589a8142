#include "datagen.h"

namespace datagen {

bool WriteLevels(const Context&) {
    return true;
}

}  // namespace datagen
