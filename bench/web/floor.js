// The floor: the least page with Kvotla's controls that reduces a fraction as it is typed.
var ec1 = document.getElementById('ec1'), ez1 = document.getElementById('ez1');
var ec2 = document.getElementById('ec2'), ez2 = document.getElementById('ez2');
function gcd(a, b) { while (b) { var t = a % b; a = b; b = t; } return Math.abs(a); }
function update() {
  var n = parseInt(ec1.value, 10), d = parseInt(ez1.value, 10), g = gcd(n, d) || 1;
  ec2.value = n / g; ez2.value = d / g;
  ez2.hidden = d / g === 1;
}
ec1.oninput = ez1.oninput = update;
ec1.focus();
ec1.select();
