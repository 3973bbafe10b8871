"""Type stubs of the module brevane, for editors and type checkers."""

from typing import Iterable, NamedTuple, Optional, Sequence, SupportsIndex

import numpy

__version__: str

class StateError(ValueError):
    """A saved-state file that the program would not read or write."""

    path: str
    line: Optional[int]
    reason: str

class FillWarning(UserWarning):
    """brevane.fill left slots at 0, or stored fewer values than the range covers."""

class Nearest(NamedTuple):
    """How far one range must or may move."""

    range: str
    kind: str
    low: Optional[int]
    high: Optional[int]
    accepted: Optional[int]
    distinct: Optional[int]
    why: str

class NearestPair(NamedTuple):
    """The nearest pair of shifts of two ranges, as a row of `brevane nearest --ranges --csv`."""

    range_a: str
    range_b: str
    kind: str
    shift_a: Optional[int]
    shift_b: Optional[int]
    accepted: Optional[int]
    distinct: Optional[int]
    note: str

class Compared(NamedTuple):
    """One member's comparison row, as a row of `brevane compare --csv`."""

    name: str
    differs: str
    accepted: Optional[int]
    distinct: Optional[int]
    stops_at: str
    windows: Optional[int]
    l1_to_balance_low: Optional[int]
    l1_to_balance_high: Optional[int]
    r2_to_balance_low: Optional[int]
    r2_to_balance_high: Optional[int]

def compare(objects: Sequence["Object"], jobs: Optional[int] = None) -> list[Compared]:
    """A family's comparison rows, each member compared with the first, as
    `brevane compare --all --csv` gives them before the ranges' columns; a
    member that cannot be searched has stops_at "not searched: ..." and None
    for its counts and shifts, as a shift that nothing balances has.
    pandas.DataFrame(compare(objects)) makes a frame of them."""

class Object:
    """One named data object: the downdrift side, four ranges of eleven values
    and three volume figures."""

    def __init__(
        self,
        name: str,
        r1: Sequence[SupportsIndex],
        r2: Sequence[SupportsIndex],
        l1: Sequence[SupportsIndex],
        l2: Sequence[SupportsIndex],
        volumes: Sequence[SupportsIndex] = (0, 0, 0),
        direction: str = "r",
    ) -> None: ...
    @property
    def name(self) -> str: ...
    @property
    def direction(self) -> str: ...
    @property
    def r1(self) -> tuple[int, ...]: ...
    @property
    def r2(self) -> tuple[int, ...]: ...
    @property
    def l1(self) -> tuple[int, ...]: ...
    @property
    def l2(self) -> tuple[int, ...]: ...
    @property
    def volumes(self) -> tuple[int, int, int]: ...
    def search(self) -> numpy.ndarray:
        """Every accepted line: fields r1, r2, L1, L2, p1, p2, dvchk, m1, m2."""
    def count(self) -> int:
        """How many lines the search accepts."""
    def solve(self) -> numpy.ndarray:
        """The balance windows: fields r1, L2, m1, m2, L1_low, L1_high, r2_low, r2_high."""
    def sweep(
        self, range: Optional[str] = None, steps: int = 10, by: Optional[int] = None
    ) -> numpy.ndarray:
        """The count with one range moved: fields range, k, shift, accepted, distinct, note.

        accepted and distinct are -1 where the shift is not possible, and note says why.
        """
    def nearest(self, range: Optional[str] = None) -> list[Nearest]:
        """How far each range must move to balance, or may move and still balance."""
    def sweep_pair(
        self, a: str, b: str, steps: int = 10, by: Optional[tuple[int, int]] = None
    ) -> numpy.ndarray:
        """The count with two ranges moved: fields range_a, shift_a, range_b, shift_b,
        accepted, distinct, note.

        accepted and distinct are -1 where the shift is not possible, and note says why.
        """
    def nearest_pair(
        self,
        a: str,
        b: str,
        steps: int = 100,
        by: Optional[tuple[int, int]] = None,
        into: Optional[str] = None,
        path: str = "BrevaneSystemSavedState.csv",
    ) -> NearestPair:
        """The pair of shifts of fewest steps that balances; with `into`, also saved as a
        new object of that name, under the lock on the saved state's folder."""
    def replace(
        self,
        *,
        name: Optional[str] = None,
        r1: Optional[Sequence[SupportsIndex]] = None,
        r2: Optional[Sequence[SupportsIndex]] = None,
        l1: Optional[Sequence[SupportsIndex]] = None,
        l2: Optional[Sequence[SupportsIndex]] = None,
        volumes: Optional[Sequence[SupportsIndex]] = None,
        direction: Optional[str] = None,
    ) -> Object:
        """A new object with the fields named replaced."""
    def __reduce__(self) -> tuple[type[Object], tuple[object, ...]]: ...

def fill(start: SupportsIndex, end: SupportsIndex, step: SupportsIndex = 1) -> tuple[int, ...]:
    """The program's fill rule: eleven values, those it does not reach 0."""

def load(path: str = "BrevaneSystemSavedState.csv") -> list[Object]:
    """Every object of the saved-state file, read under the lock on its folder."""

def save(objects: Iterable[Object], path: str = "BrevaneSystemSavedState.csv") -> None:
    """Replaces the saved-state file with these objects, whole or not at all."""

def search_all(objects: Iterable[Object], jobs: Optional[int] = None) -> numpy.ndarray:
    """Every member's accepted lines, in the order of search --all --csv: fields member, r1, ..."""

def count_all(objects: Iterable[Object], jobs: Optional[int] = None) -> numpy.ndarray:
    """Each member's count: fields accepted (-1 where it cannot be searched) and searched."""
