# The fuzz seeds replayed under the sanitizers (scripts/replay-seeds, CTest entry
# fuzz-seeds-sanitized): the fuzz drivers built by clang with the address and undefined-behaviour
# sanitizers, in a build of their own inside this one, and every seed of fuzz/corpus/ run once
# through its driver. The plain replays (fuzz_<driver>) run the same seeds on this build, where
# an overflow or a read past a buffer can pass unseen; this entry fails on them, and on a source
# that clang, which builds the fuzz drivers, refuses.
function(zel_fuzz_seeds_sanitized)
    # Neither in the libFuzzer build nor in the sanitized build itself.
    if(ZEL_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "SeedsSanitized")
        return()
    endif()
    add_test(NAME fuzz-seeds-sanitized
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/replay-seeds ${CMAKE_BINARY_DIR})
    # Its first run compiles the drivers and what they link: some ten minutes of two cores. It
    # starts first and is counted as two entries, so that the others, much of whose time is
    # waiting, run beside it instead of after it.
    set_tests_properties(fuzz-seeds-sanitized PROPERTIES PROCESSORS 2 COST 10000 TIMEOUT 2400)
endfunction()
