// The search done the plain way, on the same three arguments as tavro: the
// peer that bench/run times it against. It prints the expected value that
// the search accepts, in tavro's notation, so that the two can be compared.
#include <clocale>
#include <cstdio>
#include <string>

#include "cli/fair_die.hpp"
#include "engine/literal_search.hpp"
#include "numbers/float_text.hpp"
#include "numbers/read.hpp"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: literal_search faces target tolerance\n", stderr);
    return 2;
  }
  std::setlocale(LC_CTYPE, "");
  const auto argument = [argv](int i) { return Numbers::decode(argv[i]); };
  const Tavro::Die die = Main::die(Numbers::read<int32_t>(argument(1)));
  const Tavro::SearchResult result = Tavro::literalRollSequence(
      die, [&] { return Numbers::read<double>(argument(2)); }, [&] { return Numbers::read<double>(argument(3)); });
  if (result.verdict != Tavro::Verdict::Accepted) {
    std::puts("no sequence");
    return 1;
  }
  std::puts(Numbers::showSignedFloat(result.expectedValue).c_str());
}
