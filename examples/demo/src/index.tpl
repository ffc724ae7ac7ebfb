<html>
<head><title>%desc%</title></head>
<body>
$HEADER
<h1>Welcome</h1>
<p>This small site shows pages in the root and in a folder, a shared header,
pictures, and markers on links to new and recently updated pages.</p>
<ul>
<li>$ABOUT</li>
<li>$NEWS26</li>
<li>$ARCHIVE</li>
</ul>
<p class='footer'>Generated %date% from %file%.</p>
</body>
</html>
