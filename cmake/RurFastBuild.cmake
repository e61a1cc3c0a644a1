# Build speed: libraries compile their sources in batches (unity build).

# rur_fast_build(target)
# Compiles a library's sources in batches. A source whose file-local names clash with another's
# in the same folder carries SKIP_UNITY_BUILD_INCLUSION (set in that folder's CMakeLists.txt).
option(RUR_UNITY_BUILD "Compile each library's sources in batches" ON)
set(RUR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one batch")

function(rur_fast_build target)
  if(RUR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RUR_UNITY_BATCH_SIZE})
  endif()
endfunction()
