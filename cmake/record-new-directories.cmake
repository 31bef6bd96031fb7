# Part of the install: before any file is copied, writes down the directories
# the install is about to create (kv_relative_dirs below the prefix, and any
# missing parents), so that `make uninstall` can remove them again when they
# are left empty. Directories from earlier installs that are still there stay
# in the record. CPack's staging installs are left out.
if("$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
  return()
endif()
set(record "${kv_build_dir}/install_directories.txt")
set(created "")
if(EXISTS "${record}")
  file(STRINGS "${record}" earlier)
  foreach(dir IN LISTS earlier)
    if(IS_DIRECTORY "$ENV{DESTDIR}${dir}")
      list(APPEND created "${dir}")
    endif()
  endforeach()
endif()
foreach(relative IN LISTS kv_relative_dirs)
  set(dir "${CMAKE_INSTALL_PREFIX}/${relative}")
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${dir}" AND NOT dir STREQUAL "/")
    list(APPEND created "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" lines)
file(WRITE "${record}" "${lines}\n")
