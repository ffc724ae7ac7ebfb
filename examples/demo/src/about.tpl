<html>
<head><title>%desc%</title></head>
<body>
$HEADER
<h1>About this site</h1>
<p>Every page names the objects it links to by their reference names; generating
the page puts each object's reference text in their place.</p>
<p>Back to $HOME.</p>
<p class='footer'>Generated %date% from %file%.</p>
</body>
</html>
