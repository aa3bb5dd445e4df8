// The keys the tests press, as WebDriver (classic and BiDi) names them: a key's value, or a
// code point of WebDriver's own for a key that has none ('Tab' is \uE004). Both Firefox's and
// WebKit's adapters speak it.
'use strict';

const kKeys = {
  Tab: '\uE004', Enter: '\uE006', NumpadEnter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', Space: '\uE00D',
  End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Delete: '\uE017', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
};

function keyValue(name) {
  if (name in kKeys) return kKeys[name];
  const match = /^(?:Key|Digit)([A-Z0-9])$/.exec(name);
  if (match) return match[1].toLowerCase();
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for ${name}`);
}

// 'Shift+Tab' as the values held, in order.
function chordValues(key) {
  return key.split('+').map(keyValue);
}

module.exports = { keyValue, chordValues };
