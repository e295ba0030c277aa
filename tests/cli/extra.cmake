# The command-line program's tests run it as a user would: the built program file.
add_dependencies(qmx_tests_cli tessarix_program)
target_compile_definitions(qmx_tests_cli PRIVATE QMX_TESSARIX="${CMAKE_BINARY_DIR}/tessarix")
# `make install`: both programs and the manual page under the prefix; tessarix in a
# folder of its own (its virtual PC's drive C:) with a link to it in bin/; the installed
# tessarix converts as the built one does.
add_test(NAME cli.install
  COMMAND sh -c "set -e; d=$(mktemp -d); trap 'rm -rf $d' EXIT; cmake --install '${CMAKE_BINARY_DIR}' --prefix $d/usr >/dev/null; test -x $d/usr/bin/QMX_DEMO.EXE; test -L $d/usr/bin/tessarix; test \"$(ls -A $d/usr/libexec/tessarix)\" = tessarix; test -s $d/usr/share/man/man1/tessarix.1; printf 'P5\\n64 32\\n255\\n' > $d/m.pgm; head -c 2048 /dev/zero >> $d/m.pgm; $d/usr/bin/tessarix $d/m.pgm -o $d/a.png --seed 1; '${CMAKE_BINARY_DIR}/tessarix' $d/m.pgm -o $d/b.png --seed 1; cmp $d/a.png $d/b.png; grep -q '^.TH TESSARIX 1' $d/usr/share/man/man1/tessarix.1; echo install-ok")
set_tests_properties(cli.install PROPERTIES PASS_REGULAR_EXPRESSION "install-ok")
