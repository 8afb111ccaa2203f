# One test of the fixture project: $1 is its part. It counts its runs in
# $RUN_CTEST_STATE/$1 and fails as $RUN_CTEST_CASE (parts, by spaces) says:
# "flaky" fails the first run only, "core" and "broken" fail every one.
count=$RUN_CTEST_STATE/$1
runs=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
echo "$runs" >"$count"
case " $RUN_CTEST_CASE " in
  *" $1 "*) ;;
  *) exit 0 ;;
esac
case $1 in
  flaky) [ "$runs" -ge 2 ] ;;
  *) exit 1 ;;
esac
