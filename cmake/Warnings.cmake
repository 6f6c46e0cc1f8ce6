add_library(qv_warnings INTERFACE)
target_compile_options(qv_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers>)

if(QV_SANITIZE)
    target_compile_options(qv_warnings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(qv_warnings INTERFACE -fsanitize=address,undefined)
endif()
