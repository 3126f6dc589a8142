# Warning flags every target of the project uses (zl_warnings), and the sanitizer flags.
add_library(zl_warnings INTERFACE)
target_compile_options(zl_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
if(ZL_WERROR)
  target_compile_options(zl_warnings INTERFACE -Werror)
endif()

if(ZL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
