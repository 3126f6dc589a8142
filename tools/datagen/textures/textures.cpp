#include "datagen.h"

namespace datagen {

bool WriteTextures(const Context&) {
    return true;
}

}  // namespace datagen
