#include "datagen.h"

namespace datagen {

bool WriteSounds(const Context&) {
    return true;
}

}  // namespace datagen
