#include "datagen.h"

namespace datagen {

bool WriteTextFiles(const Context&) {
    return true;
}

}  // namespace datagen
