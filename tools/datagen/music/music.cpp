#include "datagen.h"

namespace datagen {

bool WriteMusic(const Context&) {
    return true;
}

}  // namespace datagen
