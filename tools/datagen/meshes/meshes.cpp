#include "datagen.h"

namespace datagen {

bool WriteMeshes(const Context&) {
    return true;
}

}  // namespace datagen
