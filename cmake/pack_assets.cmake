# Packs the game's assets for a phone build: the source tree and the generated assets copied into
# one folder with "asset-manifest.txt" (one "<bytes> <path>" line per file, paths relative to the
# folder, sorted). An APK carries the folder as its assets; the game unpacks it through SDL's file
# API on first start. Run as: cmake -DROOTS=<dir>;<dir> -DOUT=<dir> -P pack_assets.cmake
if(NOT ROOTS OR NOT OUT)
  message(FATAL_ERROR "pack_assets: ROOTS and OUT are required")
endif()
file(REMOVE_RECURSE "${OUT}")
set(entries "")
foreach(root IN LISTS ROOTS)
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
  foreach(file IN LISTS files)
    # Later roots win, as the game's resource lookup lets the generated assets do.
    get_filename_component(dir "${OUT}/${file}" DIRECTORY)
    file(COPY "${root}/${file}" DESTINATION "${dir}")
    list(APPEND entries "${file}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES entries)
list(SORT entries)
set(manifest "")
foreach(file IN LISTS entries)
  file(SIZE "${OUT}/${file}" bytes)
  string(APPEND manifest "${bytes} ${file}\n")
endforeach()
file(WRITE "${OUT}/asset-manifest.txt" "${manifest}")
