# The warnings for our own code: every target made in this project gets them. The headers of the
# libraries we use come in through imported targets, as system headers, so their warnings stay
# out. NUI_WERROR=ON makes each one an error (tools/test.sh builds that way).
#
# The generator (assetgen) includes this file too when it is built as a project of its own.

set(NUI_WARNING_FLAGS -Wall -Wextra -Wshadow -Wconversion -Wold-style-cast -Wpedantic)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang's -Wconversion also reports every mix of signed and unsigned; GCC's, which the code
    # is written against, does not.
    list(APPEND NUI_WARNING_FLAGS -Wno-sign-conversion)
endif()
if(NUI_WERROR)
    list(APPEND NUI_WARNING_FLAGS -Werror)
endif()
add_compile_options(${NUI_WARNING_FLAGS})
