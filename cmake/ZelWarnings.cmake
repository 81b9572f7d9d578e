# A clean build prints no warning, and stays so: the build that `make test` makes (and so CI's)
# turns ZEL_WERROR on, and there gcc's warnings fail it. Any other build only shows them: a newer
# compiler, or another optimisation level, warns where this one does not, and a broker's build
# must not stop for that.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
option(ZEL_WERROR "Fail the build on a compiler warning (gcc)" OFF)
if(ZEL_WERROR)
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Werror>)
endif()
