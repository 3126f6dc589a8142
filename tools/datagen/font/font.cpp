#include "datagen.h"

namespace datagen {

bool WriteFont(const Context&) {
    return true;
}

}  // namespace datagen
